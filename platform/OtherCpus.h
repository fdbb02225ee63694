#pragma once

#include <thread>

namespace platform {

// A new thread starts on the processor of the thread that made it and waits
// there, behind its maker, until the scheduler moves it: on these short runs
// often not before the maker waits for it. Sent to the other processors at
// once, it works beside its maker. Nothing happens on a single processor.
void MoveToOtherCpus(std::thread& thread);

}  // namespace platform
