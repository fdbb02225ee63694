#pragma once

namespace platform {

// Qt's drawing leaves the upper halves of the AVX registers in use. Until
// they are cleared, each call from this code (SSE) into libm's functions
// built for FMA (VEX) pays a state transition each way: log10 becomes
// twenty times slower. Clears them, where the processor has them, before a
// loop of such calls.
void ClearUpperVectorState();

}  // namespace platform
