#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>

// A read lease on an open file: the system tells us before any program, this one too, opens the
// file for writing or truncates it, and holds that open back until we let go. While we hold one,
// the bytes we mapped from the file stay as we read them, so that a document can refer to them
// rather than copy them; told of a break, `onBreak` makes them our own (on the one thread that
// answers every lease's breaks), and the lease is let go.
class FileLease {
public:
    // A lease on the file open for reading as `descriptor`; nothing where the system grants none
    // (the file is open for writing elsewhere, is not ours, or its file system keeps no leases).
    static std::unique_ptr<FileLease> Take(int descriptor, std::function<void()> onBreak);
    // Lets go, waiting for an `onBreak` that is running.
    ~FileLease();
    FileLease(const FileLease &) = delete;
    FileLease &operator=(const FileLease &) = delete;

    // Breaks every lease of ours on the file `device` and `inode` name at once, before we open
    // it for writing ourselves: the open then neither waits for the break nor fails.
    static void BreakOurs(dev_t device, ino_t inode);

    struct Held;
    explicit FileLease(std::unique_ptr<Held> held);

private:
    std::unique_ptr<Held> held_;
};
