#include "platform/VectorState.h"

namespace platform {

void ClearUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    // vzeroupper is an invalid instruction without AVX. It changes no bit
    // that SSE code can see.
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper");
#endif
}

}  // namespace platform
