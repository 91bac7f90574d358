#include "primes/PrimeListText.h"
#include "primes/PrimeState.h"

#include <primesieve.hpp>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <memory>

namespace {

std::uint32_t LimitOf(const benchmark::State &state)
{
    return static_cast<std::uint32_t>(state.range(0));
}

// The same list by the plain use of the library, to measure our part against: its iterator,
// and std::to_chars into a string reserved once.
void SearchWithTheLibrary(AnsiString &list, std::uint32_t limit)
{
    const std::uint32_t last = LastCandidate(limit);
    list.reserve(std::size_t(PrimeListText(last).Length()));
    list = "2 3 5 7 11 13 ";
    primesieve::iterator primes(kFirstCandidate, last);
    for (std::uint64_t prime = primes.next_prime(); prime <= last; prime = primes.next_prime()) {
        char digits[24];
        char *end = std::to_chars(digits, digits + sizeof digits, prime).ptr;
        *end++ = ' ';
        list.append(digits, end);
    }
}

// The whole search as the window runs it ("fast"), or by the walk and the divisor test as
// first written ("reference"). The window keeps its state: the search measured comes after
// a first one to the same limit, which has put the list's room in place.
void BM_Search(benchmark::State &state, void (PrimeState::*search)())
{
    PrimeState primes;
    primes.Limit = LimitOf(state);
    (primes.*search)();
    for (auto _ : state) {
        (primes.*search)();
        benchmark::DoNotOptimize(primes.Results.size());
    }
    state.counters["chars"] = static_cast<double>(primes.Results.size());
}

void BM_SearchLibrary(benchmark::State &state)
{
    AnsiString list;
    SearchWithTheLibrary(list, LimitOf(state));
    for (auto _ : state) {
        SearchWithTheLibrary(list, LimitOf(state));
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["chars"] = static_cast<double>(list.size());
}

// The first search of a window: the list's memory is new to the process, and the system
// maps it page by page as it is written. Putting it back is not measured.
void BM_SearchFirst(benchmark::State &state)
{
    for (auto _ : state) {
        auto primes = std::make_unique<PrimeState>();
        primes->Limit = LimitOf(state);
        primes->SearchPrimes();
        benchmark::DoNotOptimize(primes->Results.size());
        state.PauseTiming();
        primes.reset();
        state.ResumeTiming();
    }
}

void BM_SearchLibraryFirst(benchmark::State &state)
{
    for (auto _ : state) {
        auto list = std::make_unique<AnsiString>();
        SearchWithTheLibrary(*list, LimitOf(state));
        benchmark::DoNotOptimize(list->data());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

// The peer a person can run: primesieve's own program printing the list, thrown away.
void BM_SearchPrimesievePrint(benchmark::State &state)
{
    const std::string command =
        "primesieve " + std::to_string(LastCandidate(LimitOf(state))) + " --print > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("primesieve (Debian's primesieve-bin) did not run");
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_Search, reference, &PrimeState::SearchPrimesReference)
    ->Arg(1000000)->Unit(benchmark::kMillisecond);
// 10^7 as well: the search part of the end-to-end test of a long list.
BENCHMARK_CAPTURE(BM_Search, fast, &PrimeState::SearchPrimes)
    ->Arg(1000000)->Arg(10000000)->Arg(100000000)->Arg(1000000000)->Arg(kTopLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLibrary)->Name("BM_Search/library")
    ->Arg(1000000)->Arg(100000000)->Arg(1000000000)->Arg(kTopLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPrimesievePrint)->Name("BM_Search/primesieve_print")
    ->Arg(1000000000)->Arg(kTopLimit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchFirst)->Name("BM_Search/fast_first")->Arg(kTopLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLibraryFirst)->Name("BM_Search/library_first")->Arg(kTopLimit)->Unit(benchmark::kMillisecond);
