#include "platform/gdi/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/platform/x86.h>
#endif

namespace platform {

void ClearUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    // vzeroupper is an invalid instruction without AVX. It changes no bit
    // that SSE code can see. glibc has asked the processor already: asking
    // again (cpuid) would cost a trap to the hypervisor on a virtual machine.
    static const bool avx = CPU_FEATURE_ACTIVE(AVX);
    if (avx)
        asm volatile("vzeroupper");
#endif
}

}  // namespace platform
