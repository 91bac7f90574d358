#include "primes/PrimeList.h"
#include "primes/PrimeState.h"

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
std::atomic<std::size_t> largeAllocations{0}; // of at least `largeSize` bytes
std::atomic<std::size_t> largeSize{SIZE_MAX};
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
    if (size >= largeSize.load())
        largeAllocations.fetch_add(1);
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

struct SearchMemory {
    std::size_t length;
    std::size_t capacity;
    std::size_t listSizedAllocations; // of at least the list's length
    std::size_t peakBeyondTheList;    // bytes in use beyond the list and what was in use before
};

SearchMemory MemoryOfSearch(TPrimeState &state, std::uint32_t limit, std::size_t listLength)
{
    state.Limit = limit;
    const std::size_t before = inUse.load();
    peak.store(before);
    largeAllocations.store(0);
    largeSize.store(listLength);
    state.SearchPrimes();
    largeSize.store(SIZE_MAX);
    const std::size_t capacity = state.Results.capacity();
    return {state.Results.size(), capacity, largeAllocations.load(), peak.load() - before - capacity};
}

// Room that fits closely was taken once: a list that outgrew its room would have at least
// doubled it.
void ExpectCloseRoom(const SearchMemory &memory)
{
    EXPECT_GE(memory.capacity, memory.length);
    EXPECT_LE(memory.capacity - memory.length, memory.length / 500);
}

TEST(SearchMemory, TakesCloseRoomForTheListAndAFewMebibytesBeyond)
{
    // Each worker keeps a sieve and the text of a block or two, about a megabyte and a half
    // each.
    const std::size_t mostBeyond = TSieveWork::DefaultWorkers() * (std::size_t{3} << 20);
    // One block on the calling thread; many blocks on every worker.
    for (auto [limit, length] : {std::pair<std::uint32_t, std::size_t>{1000000, 538468}, {100000000, 51099000}}) {
        TPrimeState state;
        const SearchMemory memory = MemoryOfSearch(state, limit, length);
        EXPECT_EQ(memory.length, length);
        ExpectCloseRoom(memory);
        EXPECT_LE(memory.peakBeyondTheList, mostBeyond) << "limit " << limit << ": " << memory.peakBeyondTheList;
    }
}

TEST(SearchMemory, KeepsTheRoomForTheSameSearchAndGivesItBackForASmallerOne)
{
    TPrimeState state;
    MemoryOfSearch(state, 100000000, 51099000);
    const char *room = state.Results.data();
    const SearchMemory again = MemoryOfSearch(state, 100000000, 51099000);
    EXPECT_EQ(again.listSizedAllocations, 0u);
    EXPECT_EQ(state.Results.data(), room);
    const SearchMemory smaller = MemoryOfSearch(state, 10000000, 5227116);
    EXPECT_EQ(smaller.listSizedAllocations, 1u);
    ExpectCloseRoom(smaller);
}

TEST(PrimeList, AWorkerThatFailsEndsTheSearchWithItsError)
{
    // Every thread but this one fails its first allocation: the search must neither wait
    // for the failed worker's block nor lose its error. The range is long enough that the
    // helper takes blocks before this thread could write them all.
    AnsiString text;
    TPrimeListWriter writer(TSieveWork{4096, 2});
    failOffMainThread.store(true);
    EXPECT_THROW(writer.Append(text, 17, 200000000), std::bad_alloc);
    failOffMainThread.store(false);
}

} // namespace
