/*
 * Tries a few folders in turn for an unnamed O_TMPFILE file and hands out the first one that lies
 * on a real disk and has its room taken; a candidate that fails is closed as it leaves the loop's
 * scope.
 */
#include "base/DiskSpill.h"

#include "base/Uninterrupted.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>

#include <cstdlib>

namespace base {
namespace {

bool KeptInMemory(int descriptor)
{
    struct statfs system {};
    // A file system that cannot be asked counts as one in memory, so its folder is passed over.
    return fstatfs(descriptor, &system) != 0 || system.f_type == TMPFS_MAGIC || system.f_type == RAMFS_MAGIC;
}

} // namespace

FileDescriptor OpenDiskSpill(std::uint64_t size)
{
    const char *const temporary = std::getenv("TMPDIR");
    for (const char *folder : {"/var/tmp", temporary, "/tmp"}) {
        if (folder == nullptr)
            continue;
        FileDescriptor spill(Uninterrupted([&] { return open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }));
        if (spill.IsOpen() && !KeptInMemory(spill.Get()) && ReserveDiskSpill(spill.Get(), size))
            return spill;
    }
    return FileDescriptor(-1);
}

bool ReserveDiskSpill(int descriptor, std::uint64_t size)
{
    // fallocate refuses a length of zero, so an empty request succeeds without it.
    return size == 0 || Uninterrupted([&] { return fallocate(descriptor, 0, 0, off_t(size)); }) == 0;
}

} // namespace base
