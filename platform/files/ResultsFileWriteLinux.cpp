// The results file saved on Linux: replaced whole where the new file can keep the old one's
// identity and attributes, in place with a journal where it cannot (see ResultsFile.h).
#include "platform/files/ResultsFile.h"

#include "platform/files/EarlyWriteback.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/InPlaceSave.h"
#include "platform/files/PlantedLinks.h"
#include "platform/files/ResultsFileErrors.h"
#include "platform/files/SaveJournal.h"
#include "platform/files/SyncToDisk.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// QSaveFile's own sync ignores a failure, after which the old file would be replaced by a new
// one that the disk may not hold.
bool SyncedToDisk(QFileDevice &file)
{
    return file.flush() && SyncToDisk(file.handle());
}

// Once the new file has its name, a power cut must not bring the old one back. Should the
// folder not sync, the new list is whole under its name all the same: that is no failed save.
void KeepNamed(const QString &fileName)
{
    SyncFolderOf(QFile::decodeName(QByteArray::fromStdString(LinkTarget(QFile::encodeName(fileName)))));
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
    KeepNamed(fileName);
    return true;
}

bool AsMade(QFileDevice &)
{
    return true;
}

} // namespace

void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    const QByteArray path = QFile::encodeName(fileName);
    // Links are resolved here, not by the system: its rule against another user's links is ours.
    if (CrossesPlantedLink(path))
        throw CreateError(fileName);
    // A save of it killed midway is finished first: the file is whole again.
    FinishInterruptedSave(fileName);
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

