#include "platform/files/SaveJournal.h"

#include "platform/files/FileLease.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool Exists(const QString &path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

QString JournalPath(const QString &fileName, const struct stat &target)
{
    // Beside the file itself, past any symbolic link: on its file system, where it can be named.
    const QString real = QFileInfo(fileName).canonicalFilePath();
    return real.isEmpty() ? QString() : QStringLiteral("%1.nouveau-%2").arg(real).arg(target.st_ino);
}

FileDescriptor OpenLocked(const QByteArray &path, const struct stat &target)
{
    // A document of ours that refers to the file's bytes takes them first.
    FileLease::BreakOurs(target.st_dev, target.st_ino);
    FileDescriptor file(open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file.IsOpen() || fstat(file.Get(), &opened) != 0 || opened.st_dev != target.st_dev
        || opened.st_ino != target.st_ino)
        return FileDescriptor(-1);
    while (flock(file.Get(), LOCK_EX) != 0)
        if (errno != EINTR)
            return FileDescriptor(-1);
    return file;
}

bool CopyOver(int from, off_t size, int to)
{
    if (lseek(to, 0, SEEK_SET) != 0)
        return false;
    for (off_t at = 0; at < size;) {
        const ssize_t sent = sendfile(to, from, &at, std::size_t(size - at));
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
    }
    return ftruncate(to, size) == 0 && fsync(to) == 0;
}

bool ApplyJournal(const QString &journalPath, const FileDescriptor &file)
{
    const QByteArray path = QFile::encodeName(journalPath);
    const FileDescriptor journal(open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    return journal.IsOpen() && fstat(journal.Get(), &status) == 0 && S_ISREG(status.st_mode)
        && (status.st_uid == geteuid() || status.st_uid == 0) && CopyOver(journal.Get(), status.st_size, file.Get())
        && unlink(path.constData()) == 0;
}

void FinishInterruptedSave(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat target {};
    if (stat(path.constData(), &target) != 0 || !S_ISREG(target.st_mode))
        return;
    const QString journal = JournalPath(fileName, target);
    if (journal.isEmpty() || !Exists(journal))
        return;
    const FileDescriptor file = OpenLocked(path, target);
    // A save of it that was still running has removed it meanwhile.
    if (file.IsOpen() && Exists(journal))
        ApplyJournal(journal, file);
}
