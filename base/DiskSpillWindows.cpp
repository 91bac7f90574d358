#include "base/DiskSpill.h"

// Windows: nothing spills to disk. A loaded file is copied rather than referred to, and the
// clipboard copies what it is given into memory of its own anyway.

namespace base {

FileDescriptor OpenDiskSpill(std::uint64_t)
{
    return FileDescriptor(-1);
}

bool ReserveDiskSpill(int, std::uint64_t)
{
    return false;
}

} // namespace base
