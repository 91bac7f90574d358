#include "PrimeState.h"

#include <benchmark/benchmark.h>

static void BM_Search(benchmark::State &state)
{
    TPrimeState primes;
    primes.Limit = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        primes.SearchPrimes();
        benchmark::DoNotOptimize(primes.Results.data());
    }
}
BENCHMARK(BM_Search)->Arg(100000)->Unit(benchmark::kMillisecond);
