// The memory left on Windows, where a job object limits the process: a need beyond what the
// job leaves is refused before any of it is taken, and a small one is not.
#include "base/MemoryLeft.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

namespace {

constexpr std::uint64_t kMiB = 1 << 20;

std::uint64_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters), sizeof counters);
    return counters.PrivateUsage;
}

bool LimitJob(HANDLE job, DWORD flags, std::uint64_t bytes)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
    limit.BasicLimitInformation.LimitFlags = flags;
    limit.ProcessMemoryLimit = bytes;
    limit.JobMemoryLimit = bytes;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit);
}

class JobLimit : public testing::TestWithParam<DWORD> {};

TEST_P(JobLimit, BindsTheMemoryLeft)
{
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    ASSERT_NE(job, nullptr);
    // A process stays in its job: the limit is lifted again for the tests after this one.
    ASSERT_TRUE(AssignProcessToJobObject(job, GetCurrentProcess()));
    ASSERT_TRUE(LimitJob(job, GetParam(), PrivateBytes() + 64 * kMiB));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION kept{};
    if (!QueryInformationJobObject(job, JobObjectExtendedLimitInformation, &kept, sizeof kept, nullptr)
        || kept.BasicLimitInformation.LimitFlags != GetParam()) {
        LimitJob(job, 0, 0);
        CloseHandle(job);
        GTEST_SKIP() << "this system keeps no job's memory limit (Wine's job objects answer none); Windows does";
    }
    const std::optional<std::uint64_t> left = base::MemoryLeftNow();
    bool bigRefused = false;
    try {
        base::RefuseUnlessMemoryFor(128 * kMiB);
    } catch (const base::MemoryRefused &) {
        bigRefused = true;
    }
    bool smallRefused = false;
    try {
        base::RefuseUnlessMemoryFor(8 * kMiB);
    } catch (const base::MemoryRefused &) {
        smallRefused = true;
    }
    EXPECT_TRUE(LimitJob(job, 0, 0));
    CloseHandle(job);

    ASSERT_TRUE(left.has_value());
    EXPECT_LE(*left, 64 * kMiB);
    EXPECT_GE(*left, 32 * kMiB);
    EXPECT_TRUE(bigRefused);
    EXPECT_FALSE(smallRefused);
}

INSTANTIATE_TEST_SUITE_P(ProcessOrJob, JobLimit,
                         testing::Values(DWORD(JOB_OBJECT_LIMIT_PROCESS_MEMORY), DWORD(JOB_OBJECT_LIMIT_JOB_MEMORY)));

} // namespace
