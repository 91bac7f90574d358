#include "DivisorKernels.h"

namespace {

std::vector<const TDivisorKernels *> FindRunnableKernels()
{
    std::vector<const TDivisorKernels *> kernels;
#if defined(QUORVANE_X86_KERNELS)
    // Also checks that the system saves the wide registers, not only that the processor has them.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f"))
        kernels.push_back(&kAvx512DivisorKernels);
    if (__builtin_cpu_supports("avx2"))
        kernels.push_back(&kAvx2DivisorKernels);
#endif
    kernels.push_back(&kPortableDivisorKernels);
    return kernels;
}

} // namespace

const std::vector<const TDivisorKernels *> &RunnableDivisorKernels()
{
    static const std::vector<const TDivisorKernels *> kernels = FindRunnableKernels();
    return kernels;
}

const TDivisorKernels &FastestDivisorKernels()
{
    return *RunnableDivisorKernels().front();
}
