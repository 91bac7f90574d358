#include "PrimeState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}

// Counts every allocation of this test program, to see what a search allocates.
void *operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

std::size_t AllocationsOfSearchTo(std::uint32_t limit)
{
    TPrimeState state;
    state.Limit = limit;
    const std::size_t before = allocations.load();
    state.SearchPrimes();
    return allocations.load() - before;
}

TEST(Search, AllocatesTheSameFewTimesWhateverTheLimit)
{
    // The text and the divisor table get their room once, from the limit: nothing is
    // allocated per candidate and nothing is copied as the list grows.
    const std::size_t small = AllocationsOfSearchTo(1000);
    EXPECT_LE(small, 3u);
    EXPECT_EQ(AllocationsOfSearchTo(100000), small);
}

} // namespace
