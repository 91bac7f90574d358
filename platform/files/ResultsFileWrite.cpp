#include "platform/files/ResultsFile.h"

#include "platform/files/EarlyWriteback.h"
#include "platform/files/SaveErrors.h"

#include <QSaveFile>

#ifdef Q_OS_LINUX
#include "platform/files/FileAttributes.h"
#include "platform/files/FileDescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#else
#include <QFileInfo>
#endif

namespace {

// QSaveFile's own sync ignores a failure, after which the old file would be replaced by a new
// one that the disk may not hold.
bool SyncedToDisk(QFileDevice &file)
{
#ifdef Q_OS_LINUX
    return file.flush() && fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// Written beside the old file, which is replaced only once the new one is whole on disk. False,
// with everything as it was, when the new file cannot be made or `ready` cannot ready it.
bool ReplaceWhole(const QString &fileName, const std::function<bool(QIODevice &)> &write,
                  const std::function<bool(QFileDevice &)> &ready)
{
    EarlyWriteback<QSaveFile> file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !ready(file))
        return false;
    if (!write(file) || !SyncedToDisk(file) || !file.commit())
        throw SaveError();
    return true;
}

bool AsMade(QFileDevice &)
{
    return true;
}

#ifdef Q_OS_LINUX

// Empties the very file `target` describes and writes it; the open cannot block should a FIFO
// be swapped in meanwhile, and then it is not the same file.
void WriteInPlace(const QByteArray &path, const struct stat &target, const QString &fileName,
                  const std::function<bool(QIODevice &)> &write)
{
    FileDescriptor file(open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.IsOpen() || fstat(file.Get(), &opened) != 0 || opened.st_dev != target.st_dev
        || opened.st_ino != target.st_ino || ftruncate(file.Get(), 0) != 0)
        throw CreateError(fileName);
    EarlyWriteback<QFile> device;
    if (!device.open(file.Get(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        throw CreateError(fileName);
    const bool written = write(device) && device.flush();
    device.close();
    if (!written || fsync(file.Get()) != 0 || !file.Close())
        throw SaveError();
}

#endif

} // namespace

#ifdef Q_OS_LINUX

void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat target {};
    if (stat(path.constData(), &target) != 0) {
        // A new file, also where a link names a missing one.
        if (errno != ENOENT || !ReplaceWhole(fileName, write, AsMade))
            throw CreateError(fileName);
        return;
    }
    // A device, a FIFO or a folder is never replaced; a read-only file is refused as creating it would be.
    if (!S_ISREG(target.st_mode) || access(path.constData(), W_OK) != 0)
        throw CreateError(fileName);
    // The file's other names must see the new list: only writing it in place keeps it one file.
    // So it must where the new file cannot have the old one's owner, group or ACL, or its folder
    // takes no new file.
    const auto keepAttributes = [&](QFileDevice &file) { return GiveAttributesOf(path, target, file.handle()); };
    if (target.st_nlink > 1 || !ReplaceWhole(fileName, write, keepAttributes))
        WriteInPlace(path, target, fileName, write);
}

#else

void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    const QFileInfo target(fileName);
    if ((target.exists() && (!target.isFile() || !target.isWritable())) || !ReplaceWhole(fileName, write, AsMade))
        throw CreateError(fileName);
}

#endif
