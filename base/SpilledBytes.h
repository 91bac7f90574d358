#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace base {

// Bytes written once from start to end, then read where they lie for as long as the object
// lives. On Linux they go to an unnamed file of ours on disk, mapped once written, whose pages
// the system writes out and drops rather than kill a program for, and which never holds more
// than a few of them unwritten; in memory when they are few (under a megabyte expected) or no
// disk has room, and only while the memory left allows. A text of gigabytes made for another
// program (a copy of the whole list) costs the program next to nothing of its own memory. On
// Windows, whose clipboard takes a copy of its own, they are held in memory.
class SpilledBytes {
public:
    // Room for `expected` bytes is asked for first: throws MemoryRefused when neither disk nor
    // memory has it.
    explicit SpilledBytes(std::uint64_t expected);
    ~SpilledBytes();
    SpilledBytes(const SpilledBytes &) = delete;
    SpilledBytes &operator=(const SpilledBytes &) = delete;

    // Throws MemoryRefused when there is no room for more.
    void Append(std::string_view bytes);
    // Ends the writing; the bytes then stay readable until this object goes.
    std::string_view Finish();

    struct Store;

private:
    std::unique_ptr<Store> store_;
};

} // namespace base
