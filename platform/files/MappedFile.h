#pragma once

#include <cstddef>
#include <string_view>

// A regular file's bytes mapped read-only, so that a load reads them straight from the system's
// cache instead of copying gigabytes into memory of its own first.
//
// A mapping may outlive its load where a read lease keeps the file as it was read (see
// KeptMapping.h).
//
// A mapped file that another program truncates meanwhile would end this one with SIGBUS on
// the first read past the new end. Instead, the pages from there on read as zeros and
// Truncated() says so; the reader then takes the file as one that changed while it was read.
class MappedFile {
public:
    // Maps the first `size` bytes of the open file `descriptor`; throws std::bad_alloc when the
    // address space cannot take them.
    MappedFile(int descriptor, std::size_t size);
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;
    ~MappedFile();

    std::string_view View() const { return {bytes_, size_}; }
    bool Truncated() const;

private:
    const char *bytes_ = nullptr;
    std::size_t size_ = 0;
    int guard_ = -1;
};
