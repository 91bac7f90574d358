#pragma once

#include "base/FileDescriptor.h"

#include <cstdint>

namespace base {

// An unnamed file of ours on a disk (never on a file system that keeps its files in memory:
// that would be memory again), gone with its descriptor, with room for `size` bytes taken
// first: what is written there later cannot fail for want of room, and its pages are ones the
// system writes out and reads again rather than kill a program for. Not open where no folder
// has that room.
FileDescriptor OpenDiskSpill(std::uint64_t size);

// Takes room for the first `size` bytes of such a file; false where the disk has none.
bool ReserveDiskSpill(int descriptor, std::uint64_t size);

} // namespace base
