#include "primes/TrialDivision.h"
#include "primes/Verdict.h"

#include <benchmark/benchmark.h>

namespace {

// The verdict on one number, by the primes up to its square root ("fast") or by the
// divisor loop as first written ("reference").
void BM_Verdict(benchmark::State &state, bool (*hasTrialDivisor)(std::uint32_t))
{
    const auto n = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(IsPrimeVerdictWith(n, hasTrialDivisor));
}

} // namespace

// The largest prime that the verdict accepts: about 67 million divisions for the reference.
BENCHMARK_CAPTURE(BM_Verdict, reference, HasTrialDivisorReference)->Arg(2147483629)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verdict, fast, HasTrialDivisor)->Arg(2147483629)->Unit(benchmark::kMicrosecond);
