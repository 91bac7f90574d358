#include "PrimeState.h"

#include <benchmark/benchmark.h>

namespace {

// The whole search as the window runs it, with the table of inverses on the fastest kernels
// ("fast") or with the plain hardware-division loop ("reference").
void BM_Search(benchmark::State &state, TDivisorTable (*makeDivisors)())
{
    TPrimeState primes;
    primes.Limit = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        // Each search starts from an empty table, as the window's first search does.
        primes.Divisors = makeDivisors();
        primes.SearchPrimes();
        benchmark::DoNotOptimize(primes.Results.data());
    }
}

TDivisorTable FastDivisors()
{
    return TDivisorTable();
}

} // namespace

BENCHMARK_CAPTURE(BM_Search, reference, TDivisorTable::PlainReference)
    ->Arg(100000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Search, fast, FastDivisors)
    ->Arg(100000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
