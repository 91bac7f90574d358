#include "platform/files/InPlaceSave.h"

#include "platform/files/EarlyWriteback.h"
#include "platform/files/SaveErrors.h"
#include "platform/files/SaveJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Makes sure the file can grow to `size` before any of it is overwritten. A file system that
// cannot reserve space says so, and the copy then finds out as it goes.
bool Reserve(int file, off_t size)
{
    if (size == 0)
        return true;
    while (fallocate(file, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        if (errno == EOPNOTSUPP || errno == ENOSYS)
            return true;
        if (errno != EINTR)
            return false;
    }
    return true;
}

// So that the journal's name is on disk before the file is overwritten.
bool SyncFolderOf(const QString &path)
{
    const FileDescriptor folder(
        open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.IsOpen() && (fsync(folder.Get()) == 0 || errno == EINVAL);
}

} // namespace

void WriteInPlace(const QByteArray &path, const struct stat &target, const QString &fileName,
                  const std::function<bool(QIODevice &)> &write)
{
    const FileDescriptor file = OpenLocked(path, target);
    const QString journal = JournalPath(fileName, target);
    if (!file.IsOpen() || journal.isEmpty())
        throw CreateError(fileName);

    // Beside the file, where it can become the journal; in a folder that takes no new files, in
    // the temporary folder, and then a crash during the copy cannot be finished later.
    EarlyWriteback<QTemporaryFile> staged(journal + QStringLiteral(".XXXXXX"));
    const bool beside = staged.open();
    if (!beside) {
        staged.setFileTemplate(QDir::tempPath() + QStringLiteral("/quorvane.XXXXXX"));
        if (!staged.open())
            throw CreateError(fileName);
    }
    if (!write(staged) || !staged.flush() || fsync(staged.handle()) != 0 || !Reserve(file.Get(), staged.size()))
        throw SaveError();

    if (!beside) {
        if (!CopyOver(staged.handle(), staged.size(), file.Get()))
            throw SaveError();
        return;
    }
    // Named only once whole: from here on the new content is never lost.
    if (!staged.rename(journal) || !SyncFolderOf(journal))
        throw SaveError();
    staged.setAutoRemove(false);
    if (!ApplyJournal(journal, file))
        throw SaveError();
}
