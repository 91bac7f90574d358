#include "base/DiskSpill.h"

// Where the system offers no unnamed files, nothing spills to disk: what would is held in memory.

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
