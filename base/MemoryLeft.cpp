#include "base/MemoryLeft.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <sstream>
#include <string_view>
#include <vector>


namespace base {
namespace {

// The files of a memory cgroup, in each version.
struct CgroupFiles {
    std::string_view root;
    std::string_view limit;
    std::string_view usage;
    std::string_view inactiveFile;   // the fields of memory.stat
    std::string_view activeFile;
};
constexpr CgroupFiles kCgroupV2{"/sys/fs/cgroup", "memory.max", "memory.current", "inactive_file", "active_file"};
constexpr CgroupFiles kCgroupV1{"/sys/fs/cgroup/memory", "memory.limit_in_bytes", "memory.usage_in_bytes",
                                "total_inactive_file", "total_active_file"};

std::optional<std::uint64_t> NumberIn(std::string_view text)
{
    const std::size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return std::nullopt;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), number);
    if (error != std::errc())
        return std::nullopt;
    return number;
}

// The number after `field` and `separator` in a file of such lines.
std::optional<std::uint64_t> Field(const std::string &text, std::string_view field, char separator)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 && line[field.size()] == separator)
            return NumberIn(std::string_view(line).substr(field.size() + 1));
    }
    return std::nullopt;
}

// A field of /proc/meminfo or /proc/self/status, given there in kB.
std::optional<std::uint64_t> KilobytesField(const std::string &text, std::string_view field)
{
    const std::optional<std::uint64_t> kilobytes = Field(text, field, ':');
    return kilobytes ? std::optional(*kilobytes * 1024) : std::nullopt;
}

// The path of the process's cgroup in the hierarchy whose `controllers` list `wanted` ("" for
// the unified hierarchy), from /proc/self/cgroup.
std::optional<std::string> CgroupPath(const std::string &text, std::string_view wanted)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        const std::string_view controllers = std::string_view(line).substr(first + 1, second - first - 1);
        bool listed = controllers == wanted;
        for (std::size_t at = 0; !listed && !wanted.empty() && at <= controllers.size();) {
            const std::size_t comma = std::min(controllers.find(',', at), controllers.size());
            listed = controllers.substr(at, comma - at) == wanted;
            at = comma + 1;
        }
        if (listed)
            return line.substr(second + 1);
    }
    return std::nullopt;
}

// What the limits of a cgroup and of each cgroup above it leave: a limit binds its whole subtree.
// "max", or no file, is no limit. The cgroup's usage counts the page cache of the files read,
// which the system takes back, active or not, before the limit kills: it is not counted (a
// big file read once would otherwise leave no room to search).
std::optional<std::uint64_t> CgroupLeft(const ReadTextFile &read, const CgroupFiles &files, std::string path)
{
    std::optional<std::uint64_t> left;
    for (;;) {
        const std::string folder = std::string(files.root) + (path == "/" ? "" : path) + "/";
        const std::optional<std::string> limit = read(folder + std::string(files.limit));
        const std::optional<std::string> usage = read(folder + std::string(files.usage));
        if (limit && usage && limit->rfind("max", 0) != 0) {
            const std::optional<std::uint64_t> bound = NumberIn(*limit);
            std::optional<std::uint64_t> used = NumberIn(*usage);
            if (const std::optional<std::string> stat = read(folder + "memory.stat"); stat && used) {
                const std::uint64_t cache = Field(*stat, files.inactiveFile, ' ').value_or(0)
                    + Field(*stat, files.activeFile, ' ').value_or(0);
                *used -= std::min(*used, cache);
            }
            if (bound && used) {
                const std::uint64_t here = *bound > *used ? *bound - *used : 0;
                left = std::min(left.value_or(here), here);
            }
        }
        if (path.empty() || path == "/")
            return left;
        path.erase(std::max<std::size_t>(path.rfind('/'), 1));
    }
}

std::optional<std::uint64_t> Least(std::optional<std::uint64_t> a, std::optional<std::uint64_t> b)
{
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

} // namespace

std::optional<std::uint64_t> MemoryLeft(const ReadTextFile &read, std::optional<std::uint64_t> addressSpaceLimit)
{
    std::optional<std::uint64_t> left;
    // The system kills only once both memory and swap are spent.
    if (const std::optional<std::string> meminfo = read("/proc/meminfo")) {
        const std::optional<std::uint64_t> available = KilobytesField(*meminfo, "MemAvailable");
        if (available)
            left = *available + KilobytesField(*meminfo, "SwapFree").value_or(0);
    }
    if (const std::optional<std::string> cgroups = read("/proc/self/cgroup")) {
        if (const std::optional<std::string> path = CgroupPath(*cgroups, ""))
            left = Least(left, CgroupLeft(read, kCgroupV2, *path));
        if (const std::optional<std::string> path = CgroupPath(*cgroups, "memory"))
            left = Least(left, CgroupLeft(read, kCgroupV1, *path));
    }
    if (addressSpaceLimit) {
        const std::optional<std::string> status = read("/proc/self/status");
        const std::uint64_t used = status ? KilobytesField(*status, "VmSize").value_or(0) : 0;
        left = Least(left, *addressSpaceLimit > used ? *addressSpaceLimit - used : 0);
    }
    return left;
}

void RefuseUnlessMemoryFor(std::uint64_t bytes)
{
    const std::optional<std::uint64_t> left = MemoryLeftNow();
    if (left && *left < bytes)
        throw MemoryRefused();
}

} // namespace base
