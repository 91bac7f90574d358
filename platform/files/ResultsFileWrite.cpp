#include "platform/files/ResultsFile.h"

#include "platform/files/EarlyWriteback.h"
#include "platform/files/SaveErrors.h"

#include <QSaveFile>

#ifdef Q_OS_LINUX
#include "platform/files/FileAttributes.h"
#include "platform/files/InPlaceSave.h"
#include "platform/files/SaveJournal.h"

#include <QFile>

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

} // namespace

#ifdef Q_OS_LINUX

void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    // A save of it killed midway is finished first: the file is whole again, and its journal
    // free for this save.
    FinishInterruptedSave(fileName);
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
    // It is written in place too where a new file cannot have the old one's owner, group or ACL,
    // or cannot be made in its folder.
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
