// The workers on every core: each share of a job done once, on several threads; a call from
// inside a job (every worker busy) done all the same; a failure brought back to the caller.
#include "base/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Runs `shares` shares over `count` copies of the job, each share counted where it was done.
std::vector<int> SharesDone(unsigned count, int shares, const std::function<void(int)> &extra = {})
{
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(shares));
    std::atomic<int> next{0};
    base::RunOnWorkers(count, [&] {
        for (int share = next++; share < shares; share = next++) {
            ++done[std::size_t(share)];
            if (extra)
                extra(share);
        }
    });
    return {done.begin(), done.end()};
}

TEST(Workers, EveryShareIsDoneOnceWhateverTheCount)
{
    for (const unsigned count : {1u, 2u, base::CoresGiven(), 1000u})
        for (const int shares : {0, 1, 7, 5000})
            EXPECT_EQ(SharesDone(count, shares), std::vector<int>(std::size_t(shares), 1)) << count << " " << shares;
}

TEST(Workers, SharesGoToSeveralThreadsWhereThereAreCores)
{
    if (base::CoresGiven() < 2)
        GTEST_SKIP() << "one core";
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const auto seen = [&] {
        const std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        return threads.size();
    };
    // The first share waits for another thread to take one (a thread may be slow to start).
    SharesDone(base::CoresGiven(), 100, [&](int share) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen() < 2 && share == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_GT(threads.size(), 1u);
}

TEST(Workers, ACallFromInsideAJobIsDoneWhileEveryWorkerIsBusy)
{
    std::atomic<int> inner{0};
    const std::vector<int> outer = SharesDone(base::CoresGiven(), 64, [&](int) {
        for (const int done : SharesDone(base::CoresGiven(), 10))
            inner += done;
    });
    EXPECT_EQ(outer, std::vector<int>(64, 1));
    EXPECT_EQ(inner, 640);
}

TEST(Workers, AFailureIsThrownToTheCallerOnceEveryCopyEnded)
{
    std::atomic<int> next{0};
    std::atomic<int> running{0};
    EXPECT_THROW(base::RunOnWorkers(base::CoresGiven(), [&] {
                     ++running;
                     if (next++ == 0)
                         throw std::runtime_error("no room");
                     std::this_thread::sleep_for(std::chrono::milliseconds(5));
                     --running;
                 }),
                 std::runtime_error);
    EXPECT_EQ(running, 1) << "a copy still ran after the call returned";
}

} // namespace
