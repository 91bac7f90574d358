#pragma once

#include <QtGlobal>

#include <fcntl.h>

// A file whose data the kernel starts writing to disk while the rest is still being written
// to it. A save ends by waiting until the whole file is on disk; for a list of hundreds of
// megabytes that wait would otherwise begin only once the last byte is formatted, and take as
// long again.
template <class File>
class EarlyWriteback : public File {
public:
    using File::File;

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 written = File::writeData(data, length);
        if (written > 0 && (unwritten_ += written) >= kStep) {
            // Only starts the writing of what is dirty and not yet under way: it never waits.
            sync_file_range(this->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
            unwritten_ = 0;
        }
        return written;
    }

private:
    static constexpr qint64 kStep = qint64(8) << 20;
    qint64 unwritten_ = 0;
};
