#include "platform/files/SaveJournal.h"

#include "base/Uninterrupted.h"
#include "platform/files/FileLease.h"
#include "platform/files/PlantedLinks.h"
#include "platform/files/SyncToDisk.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string_view>

namespace {

// Beside the file itself, past any symbolic link: on its file system, where it can be named.
QString JournalPrefix(const QString &fileName, const struct stat &target)
{
    const std::string real = LinkTarget(QFile::encodeName(fileName));
    return real.empty() ? QString()
                        : QStringLiteral("%1.nouveau-%2").arg(QFile::decodeName(QByteArray::fromStdString(real))).arg(target.st_ino);
}

// A journal's name: the prefix alone (as saves made it before names had a random part), or the
// prefix, '-' and hexadecimal digits.
bool IsJournalName(std::string_view name, std::string_view prefix)
{
    if (name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view rest = name.substr(prefix.size());
    return rest.empty()
        || (rest.size() > 1 && rest[0] == '-'
            && std::all_of(rest.begin() + 1, rest.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
}

// Another user may put anything beside a file in a folder they can write: only a regular file
// that we or root made is a journal of ours.
bool Ours(const struct stat &status)
{
    return S_ISREG(status.st_mode) && (status.st_uid == geteuid() || status.st_uid == 0);
}

bool Later(const timespec &a, const timespec &b)
{
    return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec > b.tv_nsec);
}

// The journal of ours for the file that was named last: empty when there is none, nothing
// when the folder cannot be read to tell.
std::optional<QString> FoundJournal(const QString &fileName, const struct stat &target)
{
    const QString prefix = JournalPrefix(fileName, target);
    if (prefix.isEmpty())
        return std::nullopt;
    const QFileInfo prefixInfo(prefix);
    const QString folder = prefixInfo.path();
    const QByteArray prefixName = QFile::encodeName(prefixInfo.fileName());
    DIR *const entries = opendir(QFile::encodeName(folder).constData());
    if (entries == nullptr)
        return std::nullopt;
    QByteArray found;
    timespec foundTime{};
    bool told = true;
    for (;;) {
        errno = 0;
        const dirent *const entry = readdir(entries);
        if (entry == nullptr) {
            told = errno == 0;
            break;
        }
        if (!IsJournalName(entry->d_name, std::string_view(prefixName.constData(), std::size_t(prefixName.size()))))
            continue;
        struct stat status {};
        if (fstatat(dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            told = false;
            break;
        }
        if (Ours(status) && (found.isEmpty() || Later(status.st_ctim, foundTime))) {
            found = entry->d_name;
            foundTime = status.st_ctim;
        }
    }
    closedir(entries);
    if (!told)
        return std::nullopt;
    return found.isEmpty() ? QString() : folder + QLatin1Char('/') + QFile::decodeName(found);
}

// A file that cannot be reached at all has nothing to finish: what then opens it fails too.
bool Unreachable(int error)
{
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == ELOOP || error == ENAMETOOLONG;
}

// Only a name known to be gone is gone.
bool Exists(const QString &path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 || errno != ENOENT;
}

// One copy from the start; `touched` becomes true once the file may differ from what it was.
bool CopyOnce(int from, off_t size, int to, bool &touched)
{
    if (lseek(to, 0, SEEK_SET) != 0)
        return false;
    for (off_t at = 0; at < size;) {
        const ssize_t sent = base::Uninterrupted([&] { return sendfile(to, from, &at, std::size_t(size - at)); });
        if (sent <= 0)
            return false;
        touched = true;
    }
    if (base::Uninterrupted([&] { return ftruncate(to, size); }) != 0)
        return false;
    touched = true;
    return SyncToDisk(to);
}

} // namespace

QString NewJournalPath(const QString &fileName, const struct stat &target)
{
    const QString prefix = JournalPrefix(fileName, target);
    return prefix.isEmpty() ? QString()
                            : QStringLiteral("%1-%2").arg(prefix).arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                                      QLatin1Char('0'));
}

base::FileDescriptor OpenLocked(const QByteArray &path, const struct stat &target)
{
    // A document of ours that refers to the file's bytes takes them first.
    FileLease::BreakOurs(target.st_dev, target.st_ino);
    base::FileDescriptor file(
        base::Uninterrupted([&] { return open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); }));
    struct stat opened {};
    if (!file.IsOpen() || fstat(file.Get(), &opened) != 0 || opened.st_dev != target.st_dev
        || opened.st_ino != target.st_ino)
        return base::FileDescriptor(-1);
    if (base::Uninterrupted([&] { return flock(file.Get(), LOCK_EX); }) != 0)
        return base::FileDescriptor(-1);
    return file;
}

Copied CopyOver(int from, off_t size, int to)
{
    // A fault that passes (a signal, a disk that answers again) costs a second copy, not the save.
    bool touched = false;
    for (int attempt = 0; attempt < 2; ++attempt)
        if (CopyOnce(from, size, to, touched))
            return Copied::Whole;
    return touched ? Copied::Partly : Copied::Untouched;
}

Copied ApplyJournal(const QString &journalPath, const base::FileDescriptor &file)
{
    const QByteArray path = QFile::encodeName(journalPath);
    const base::FileDescriptor journal(base::Uninterrupted(
        [&] { return open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC); }));
    struct stat status {};
    if (!journal.IsOpen() || fstat(journal.Get(), &status) != 0 || !Ours(status))
        return Copied::Untouched;
    const Copied copied = CopyOver(journal.Get(), status.st_size, file.Get());
    // One that cannot be removed holds what the file now holds: finishing it again changes nothing.
    if (copied == Copied::Whole)
        RemoveJournal(journalPath);
    return copied;
}

void RemoveJournal(const QString &journalPath)
{
    const QByteArray path = QFile::encodeName(journalPath);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (unlink(path.constData()) == 0 || errno == ENOENT) {
            SyncFolderOf(journalPath);
            return;
        }
    }
}

bool FinishInterruptedSave(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat target {};
    if (CrossesPlantedLink(path))
        return true;
    if (stat(path.constData(), &target) != 0)
        return Unreachable(errno);
    if (!S_ISREG(target.st_mode))
        return true;
    const std::optional<QString> journal = FoundJournal(fileName, target);
    if (!journal || journal->isEmpty())
        return journal.has_value();
    const base::FileDescriptor file = OpenLocked(path, target);
    // A save of it that was still running has removed it meanwhile.
    return file.IsOpen() && (!Exists(*journal) || ApplyJournal(*journal, file) == Copied::Whole);
}
