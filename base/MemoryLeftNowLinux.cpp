// The memory left as Linux tells it: /proc, the cgroup file systems, the address space limit.
#include "base/MemoryLeft.h"

#include <sys/resource.h>

#include <fstream>
#include <iterator>

namespace base {
namespace {

// A file of the system that fails as it is read is no reading: the stream library would throw.
std::optional<std::string> ReadWhole(const std::string &path)
{
    try {
        std::ifstream file(path);
        if (!file)
            return std::nullopt;
        std::string text(std::istreambuf_iterator<char>(file), {});
        return file.bad() ? std::nullopt : std::optional(std::move(text));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<std::uint64_t> MemoryLeftNow()
{
    std::optional<std::uint64_t> addressSpaceLimit;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        addressSpaceLimit = limit.rlim_cur;
    return MemoryLeft(ReadWhole, addressSpaceLimit);
}

} // namespace base
