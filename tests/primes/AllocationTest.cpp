#include "base/Threads.h"
#include "primes/PrimeState.h"
#include "primes/WalkBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// Every allocation of this test program, on every thread, carries its size in front, so
// that the bytes in use and their peak are known at any time.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};
std::atomic<bool> failOffMainThread{false};
const std::thread::id mainThread = std::this_thread::get_id();

} // namespace

void *operator new(std::size_t size)
{
    if (failOffMainThread.load() && std::this_thread::get_id() != mainThread)
        throw std::bad_alloc();
    auto *memory = static_cast<unsigned char *>(std::malloc(size + kHeader));
    if (memory == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t *>(memory) = size;
    const std::size_t now = inUse.fetch_add(size) + size;
    for (std::size_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
    }
    return memory + kHeader;
}

void operator delete(void *memory) noexcept
{
    if (memory == nullptr)
        return;
    auto *start = static_cast<unsigned char *>(memory) - kHeader;
    inUse.fetch_sub(*reinterpret_cast<std::size_t *>(start));
    std::free(start);
}

void operator delete(void *memory, std::size_t) noexcept
{
    operator delete(memory);
}

namespace {

// The bytes in use at the peak of a search beyond those in use before it, and after it.
struct SearchMemory {
    std::size_t peak;
    std::size_t kept;
};

SearchMemory MemoryOfSearch(PrimeState &state, std::uint32_t limit)
{
    state.Limit = limit;
    const std::size_t before = inUse.load();
    peak.store(before);
    state.SearchPrimes();
    return {peak.load() - before, inUse.load() - before};
}

TEST(SearchMemory, TheListCostsItsDescriptionNotItsText)
{
    // A count for each block of two million numbers, and the workers' sieves.
    for (auto [limit, length] : {std::pair<std::uint32_t, std::size_t>{1000000, 538468}, {100000000, 51099000}}) {
        PrimeState state;
        const SearchMemory memory = MemoryOfSearch(state, limit);
        EXPECT_EQ(state.Results.size(), length);
        EXPECT_LE(memory.peak, std::size_t{4} << 20) << "limit " << limit;
        EXPECT_LE(memory.kept, std::size_t{64} << 10) << "limit " << limit;
    }
}

TEST(SearchMemory, ReadingTheListKeepsAFewBlocksOfItAndASmallerListGivesThemBack)
{
    PrimeState state;
    const std::size_t before = inUse.load();
    MemoryOfSearch(state, 100000000);
    char read = 0;
    for (std::int64_t at = 0; at < std::int64_t(state.Results.size()); at += 10000000)
        state.Results.Described()->Read(at, 1, &read);
    EXPECT_LE(inUse.load() - before, std::size_t{8} << 20);
    MemoryOfSearch(state, 1000000);
    EXPECT_LE(inUse.load() - before, std::size_t{64} << 10);
}

TEST(SearchMemory, AWorkerThatFailsEndsTheSearchWithItsError)
{
    // Every thread but this one fails its allocations: the search must neither wait for the
    // failed worker's share nor lose its error. The range is long enough that the workers take
    // shares before this thread could count them all.
    if (base::CoresGiven() < 2)
        GTEST_SKIP() << "one core given: no worker counts beside this thread";
    PrimeState state;
    state.Limit = kTopLimit;
    failOffMainThread.store(true);
    EXPECT_THROW(state.SearchPrimes(), std::bad_alloc);
    failOffMainThread.store(false);
}

} // namespace
