#include "platform/files/InPlaceSave.h"

#include "base/Uninterrupted.h"
#include "platform/files/EarlyWriteback.h"
#include "platform/files/ResultsFileErrors.h"
#include "platform/files/SaveJournal.h"
#include "platform/files/SyncToDisk.h"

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
    if (base::Uninterrupted([&] { return fallocate(file, FALLOC_FL_KEEP_SIZE, 0, size); }) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

} // namespace

void WriteInPlace(const QByteArray &path, const struct stat &target, const QString &fileName,
                  const std::function<bool(QIODevice &)> &write)
{
    const base::FileDescriptor file = OpenLocked(path, target);
    const QString journal = NewJournalPath(fileName, target);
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
    if (!write(staged) || !staged.flush() || !SyncToDisk(staged.handle()) || !Reserve(file.Get(), staged.size()))
        throw SaveError();

    if (!beside) {
        if (CopyOver(staged.handle(), staged.size(), file.Get()) != Copied::Whole)
            throw SaveError();
        return;
    }
    // Named only once whole: from here on the new content is never lost.
    if (!staged.rename(journal))
        throw SaveError();
    staged.setAutoRemove(false);
    if (!SyncFolderOf(journal)) {
        RemoveJournal(journal);
        throw SaveError();
    }
    switch (ApplyJournal(journal, file)) {
    case Copied::Whole:
        return;
    case Copied::Untouched:
        // The save did not happen: nor may the next load make it happen.
        RemoveJournal(journal);
        throw SaveError();
    case Copied::Partly:
        // The old list is gone from the file: the journal stays, for the next load to make it whole.
        throw SaveError();
    }
}
