#include "ResultsFile.h"

#include <QFile>

#include <new>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include "FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <optional>
#else
#include <QFileInfo>
#endif

namespace {

Exception OpenError(const QString &fileName)
{
    return Exception(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName));
}

// Room for `size` bytes; a size beyond memory is a load error.
std::string BufferOf(std::size_t size)
{
    try {
        return std::string(size, '\0');
    } catch (const std::bad_alloc &) {
        throw LoadError();
    } catch (const std::length_error &) {
        throw LoadError();
    }
}

#ifdef Q_OS_UNIX

// Reads that a change interrupts before the file counts as one that keeps changing.
constexpr int kReadAttempts = 3;
// How long one attempt waits for the file to hold still.
constexpr std::chrono::milliseconds kSettleTime(100);

bool Earlier(const timespec &a, const timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool SameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What tells one state of a file from another.
bool SameState(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && SameTime(a.st_mtim, b.st_mtim) && SameTime(a.st_ctim, b.st_ctim);
}

// Only a regular file is opened: a device or a FIFO is not opened at all (opening some devices
// acts on them), and the open cannot block should one be swapped in meanwhile.
FileDescriptor OpenRegularFile(const QByteArray &path, const QString &fileName)
{
    struct stat status {};
    if (stat(path.constData(), &status) != 0 || S_ISDIR(status.st_mode))
        throw OpenError(fileName);
    if (!S_ISREG(status.st_mode))
        throw LoadError();
    FileDescriptor file(open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen())
        throw OpenError(fileName);
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw LoadError();
    return file;
}

struct stat StateOf(const FileDescriptor &file)
{
    struct stat status {};
    if (fstat(file.Get(), &status) != 0)
        throw LoadError();
    return status;
}

// The file's state once it has not changed within the current tick of the clock that stamps
// files, so that any later change shows as a new change time; nothing when it keeps changing.
// A file stamped ahead of our clock (a clock set back, a file server's) that holds still for
// the whole wait is taken as it is.
std::optional<struct stat> StateOnceStill(const FileDescriptor &file)
{
    timespec tick{};
    clock_getres(CLOCK_REALTIME_COARSE, &tick);
    const auto deadline = std::chrono::steady_clock::now() + kSettleTime;
    const struct stat first = StateOf(file);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        const struct stat status = StateOf(file);
        if (Earlier(status.st_ctim, now))
            return status;
        if (std::chrono::steady_clock::now() > deadline)
            return SameState(first, status) ? std::optional(status) : std::nullopt;
        nanosleep(&tick, nullptr);
    }
}

// Up to `size` bytes from the start; fewer when the file shrank meanwhile.
std::string ReadBytes(const FileDescriptor &file, std::size_t size)
{
    std::string bytes = BufferOf(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = read(file.Get(), bytes.data() + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw LoadError();
        if (count == 0)
            break;
        done += std::size_t(count);
    }
    bytes.resize(done);
    return bytes;
}

// Whether `bytes` are the whole file in the state `before`, and its name still names it.
bool StillTheSame(const FileDescriptor &file, const QByteArray &path, const struct stat &before,
                  const std::string &bytes)
{
    char more = 0;
    struct stat after {};
    struct stat named {};
    return bytes.size() == std::size_t(before.st_size) && read(file.Get(), &more, 1) == 0
        && fstat(file.Get(), &after) == 0 && SameState(before, after) && stat(path.constData(), &named) == 0
        && named.st_dev == before.st_dev && named.st_ino == before.st_ino;
}

#endif

} // namespace

Exception LoadError()
{
    return Exception(QStringLiteral("Erreur au chargement du flux"));
}

#ifdef Q_OS_UNIX

std::string ReadResultsFile(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        const FileDescriptor file = OpenRegularFile(path, fileName);
        const std::optional<struct stat> before = StateOnceStill(file);
        if (!before)
            continue;
        std::string bytes = ReadBytes(file, std::size_t(before->st_size));
        if (StillTheSame(file, path, *before, bytes))
            return bytes;
    }
    throw LoadError();
}

#else

// Elsewhere the file is opened as the platform does it, and checked by its size and time.
std::string ReadResultsFile(const QString &fileName)
{
    const QFileInfo before(fileName);
    if (before.exists() && !before.isFile() && !before.isDir())
        throw LoadError();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw OpenError(fileName);
    std::string bytes = BufferOf(std::size_t(file.size()));
    const bool whole = file.read(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.atEnd();
    const QFileInfo after(fileName);
    if (!whole || after.size() != before.size() || after.lastModified() != before.lastModified())
        throw LoadError();
    return bytes;
}

#endif
