#include "platform/files/ResultsFile.h"

#include "platform/files/EarlyWriteback.h"

#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include "platform/files/FileDescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

Exception CreateError(const QString &fileName)
{
    return Exception(QStringLiteral("Impossible de créer le fichier %1").arg(fileName));
}

Exception SaveError()
{
    return Exception(QStringLiteral("Erreur à l'enregistrement du flux"));
}

// Written beside the old file, which is replaced only once the new one is whole on disk.
void ReplaceWhole(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    EarlyWriteback<QSaveFile> file(fileName);
    // A folder that refuses the new file in a way no check beforehand foresees.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw CreateError(fileName);
    if (!write(file) || !file.commit())
        throw SaveError();
}

#ifdef Q_OS_UNIX

// Replacing the file would make a new one: other names of it would keep the old text, and
// the new one would be ours rather than its owner's or group's.
bool IdentityMatters(const struct stat &target)
{
    return target.st_nlink > 1 || target.st_uid != geteuid() || target.st_gid != getegid();
}

// Whether the folder of the file (after links) lets us add the file that replaces it.
bool FolderTakesNewFiles(const QString &fileName)
{
    const QString folder = QFileInfo(QFileInfo(fileName).canonicalFilePath()).absolutePath();
    return access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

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

#ifdef Q_OS_UNIX

void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat target {};
    if (stat(path.constData(), &target) != 0) {
        if (errno != ENOENT)
            throw CreateError(fileName);
        ReplaceWhole(fileName, write);   // a new file, also where a link names a missing one
        return;
    }
    // A device, a FIFO or a folder is never replaced; a read-only file is refused as creating it would be.
    if (!S_ISREG(target.st_mode) || access(path.constData(), W_OK) != 0)
        throw CreateError(fileName);
    if (IdentityMatters(target) || !FolderTakesNewFiles(fileName))
        WriteInPlace(path, target, fileName, write);
    else
        ReplaceWhole(fileName, write);
}

#else

void WriteResultsFile(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    const QFileInfo target(fileName);
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        throw CreateError(fileName);
    ReplaceWhole(fileName, write);
}

#endif
