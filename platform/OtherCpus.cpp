#include "platform/OtherCpus.h"

#include <pthread.h>
#include <sched.h>

namespace platform {

void MoveToOtherCpus(std::thread& thread)
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof cpus, &cpus) != 0 || CPU_COUNT(&cpus) < 2 || !CPU_ISSET(here, &cpus))
        return;
    CPU_CLR(here, &cpus);
    // Best effort: where it cannot move, it runs where it is.
    pthread_setaffinity_np(thread.native_handle(), sizeof cpus, &cpus);
}

}  // namespace platform
