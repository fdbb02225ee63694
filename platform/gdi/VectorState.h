#pragma once

namespace platform {

// Qt's drawing leaves the upper halves of the AVX registers in use. Until
// they are cleared, each call from this code (SSE) into libm's functions
// built for FMA (VEX) pays a state transition each way, which costs many
// times what a log10 does. Clears them, where the processor has them, before
// a loop of such calls.
void ClearUpperVectorState();

}  // namespace platform
