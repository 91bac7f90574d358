// What memory the system and the process's limits leave, read from small copies of the files
// the kernel shows: the least limit wins, cgroups bind from every level above, and a limit that
// is not there is no limit.
#include "base/MemoryLeft.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <map>
#include <new>

namespace {

using base::MemoryLeft;
using base::ReadTextFile;
using base::RefuseUnlessMemoryFor;

// The kernel's "kB" in these files means 1024 bytes, while the cgroup files count plain bytes;
// expected values are in bytes.
constexpr std::uint64_t kKiB = 1024;

struct MemoryCase {
    std::string name;
    // Contents by full path; a path left out stands for a file that cannot be read.
    std::map<std::string, std::string> files;
    std::optional<std::uint64_t> addressSpaceLimit;
    // Empty when nothing readable sets a bound, which differs from 0, where a bound is already
    // used up.
    std::optional<std::uint64_t> left;
};

// About 32.8 GB available and no free swap, far above the other limits in the cases that use it,
// so those limits decide the result. MemFree is kept small: taken for MemAvailable, it would give
// 1024000 bytes and fail the cases that expect more.
const std::string kPlenty = "MemTotal: 64000000 kB\nMemFree: 1000 kB\nMemAvailable: 32000000 kB\nSwapFree: 0 kB\n";

class MemoryLeftCases : public testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryLeftCases, TheLeastLimitWins)
{
    const MemoryCase &memory = GetParam();
    // Stands in for the file system, so the results do not depend on the machine running the
    // tests.
    const ReadTextFile read = [&](const std::string &path) -> std::optional<std::string> {
        const auto found = memory.files.find(path);
        return found == memory.files.end() ? std::nullopt : std::optional(found->second);
    };
    EXPECT_EQ(MemoryLeft(read, memory.addressSpaceLimit), memory.left);
}

// CgroupV2WithoutItsFileCache: 1000000 - 400000 used + 200000 of active and inactive file cache =
// 800000. In CgroupV2BoundByAParent "max" sets no bound, so the parent's 500000 - 100000 decides.
// The V1 case adds the total_ lines, not the plain inactive_file: 3000000 - 1500000 + 500000 =
// 2000000. Use beyond a limit must give 0, since an unsigned 1000 - 2000 would wrap to a huge
// amount. Address space is measured against VmSize, not VmPeak: 10240 - 4096 = 6144 kB.
INSTANTIATE_TEST_SUITE_P(
    Limits, MemoryLeftCases,
    testing::Values(
        MemoryCase{"NothingReadable", {}, std::nullopt, std::nullopt},
        MemoryCase{"SystemAlone", {{"/proc/meminfo", "MemTotal: 9 kB\nMemAvailable:    2048 kB\n"}}, std::nullopt,
                   2048 * kKiB},
        MemoryCase{"SwapCountsWithTheSystem",
                   {{"/proc/meminfo", "MemAvailable: 1000 kB\nSwapTotal: 99 kB\nSwapFree: 24 kB\n"}}, std::nullopt,
                   1024 * kKiB},
        MemoryCase{"CgroupV2WithoutItsFileCache",
                   {{"/proc/meminfo", kPlenty},
                    {"/proc/self/cgroup", "0::/user.slice/app\n"},
                    {"/sys/fs/cgroup/user.slice/app/memory.max", "1000000\n"},
                    {"/sys/fs/cgroup/user.slice/app/memory.current", "400000\n"},
                    {"/sys/fs/cgroup/user.slice/app/memory.stat",
                     "anon 200000\nfile 200000\nactive_file 100000\ninactive_file 100000\n"}},
                   std::nullopt, 800000},
        MemoryCase{"CgroupV2BoundByAParent",
                   {{"/proc/meminfo", kPlenty},
                    {"/proc/self/cgroup", "0::/user.slice/app\n"},
                    {"/sys/fs/cgroup/user.slice/app/memory.max", "max\n"},
                    {"/sys/fs/cgroup/user.slice/app/memory.current", "50000\n"},
                    {"/sys/fs/cgroup/user.slice/memory.max", "500000\n"},
                    {"/sys/fs/cgroup/user.slice/memory.current", "100000\n"}},
                   std::nullopt, 400000},
        MemoryCase{"CgroupV1AmongOtherControllers",
                   {{"/proc/meminfo", kPlenty},
                    {"/proc/self/cgroup", "5:cpu,memory:/box\n3:pids:/other\n0::/\n"},
                    {"/sys/fs/cgroup/memory/box/memory.limit_in_bytes", "3000000\n"},
                    {"/sys/fs/cgroup/memory/box/memory.usage_in_bytes", "1500000\n"},
                    {"/sys/fs/cgroup/memory/box/memory.stat",
                     "cache 600000\ninactive_file 1\ntotal_inactive_file 400000\ntotal_active_file 100000\n"},
                    {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"},
                    {"/sys/fs/cgroup/memory/memory.usage_in_bytes", "5733466112\n"}},
                   std::nullopt, 2000000},
        MemoryCase{"CgroupOverItsLimit",
                   {{"/proc/meminfo", kPlenty},
                    {"/proc/self/cgroup", "4:memory:/\n"},
                    {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "1000\n"},
                    {"/sys/fs/cgroup/memory/memory.usage_in_bytes", "2000\n"}},
                   std::nullopt, 0},
        MemoryCase{"AddressSpaceBeyondWhatTheProcessMapped",
                   {{"/proc/meminfo", kPlenty}, {"/proc/self/status", "Name: q\nVmPeak: 9999 kB\nVmSize:   4096 kB\n"}},
                   10240 * kKiB, 6144 * kKiB},
        MemoryCase{"AddressSpaceSpent", {{"/proc/self/status", "VmSize: 4096 kB\n"}}, 1024 * kKiB, 0}),
    CaseName());

TEST(MemoryLeft, ANeedBeyondAnyMachineIsRefusedAndASmallOneIsNot)
{
    // No reader is passed here, so these two calls are judged on the running machine.
    // PrimeState::SearchPrimes makes this call before it changes any field, which is how a refused
    // search leaves the earlier list in place.
    EXPECT_THROW(RefuseUnlessMemoryFor(UINT64_MAX), std::bad_alloc);
    EXPECT_NO_THROW(RefuseUnlessMemoryFor(1));
}

} // namespace
