// The memory left as Windows tells it: what the system can still commit (its memory and page
// file), the address space left, and the limits of a job object the process runs in.
#include "base/MemoryLeft.h"

#include <windows.h>

#include <psapi.h>

#include <algorithm>

namespace base {
namespace {

std::optional<std::uint64_t> Least(std::optional<std::uint64_t> a, std::uint64_t b)
{
    return a ? std::min(*a, b) : b;
}

std::uint64_t LeftBelow(std::uint64_t limit, std::uint64_t used)
{
    return limit > used ? limit - used : 0;
}

} // namespace

std::optional<std::uint64_t> MemoryLeftNow()
{
    std::optional<std::uint64_t> left;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        left = std::min<std::uint64_t>(status.ullAvailPageFile, status.ullAvailVirtual);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION job{};
    if (QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &job, sizeof job, nullptr)) {
        const DWORD flags = job.BasicLimitInformation.LimitFlags;
        PROCESS_MEMORY_COUNTERS_EX process{};
        const bool counted = GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&process),
                                                  sizeof process);
        if ((flags & JOB_OBJECT_LIMIT_PROCESS_MEMORY) && counted)
            left = Least(left, LeftBelow(job.ProcessMemoryLimit, process.PrivateUsage));
        // The job's own use is known only as this process's where the system tells no more.
        if ((flags & JOB_OBJECT_LIMIT_JOB_MEMORY) && counted)
            left = Least(left, LeftBelow(job.JobMemoryLimit, process.PrivateUsage));
    }
    return left;
}

} // namespace base
