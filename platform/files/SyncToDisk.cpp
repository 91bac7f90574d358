/*
 * Both calls report failure as false rather than by exception, and the folder is opened only for
 * its sync.
 */
#include "platform/files/SyncToDisk.h"

#include "base/Uninterrupted.h"
#include "base/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool SyncToDisk(int descriptor)
{
    return base::Uninterrupted([&] { return fsync(descriptor); }) == 0;
}

bool SyncFolderOf(const QString &path)
{
    const base::FileDescriptor folder(base::Uninterrupted([&] {
        // For a bare file name path() gives ".", the current folder.
        return open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }));
    return folder.IsOpen() && (SyncToDisk(folder.Get()) || errno == EINVAL);
}
