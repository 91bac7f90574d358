#pragma once

#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <string>

// What the results file's tests on Linux share: its files' kinds and names, who runs a case, and
// the file systems a test mounts.

// lstat of the name itself; a missing name gives a zero status.
struct stat StatusOf(const QString &path);
void Symlink(const QString &target, const QString &link);
void MakeFifo(const QString &path);
void HardLink(const QString &path, const QString &otherName);

// Who may run a case: some need root (another owner, a device node), others a user whom
// permissions stop (the unprivileged pass runs those when the tests run as root).
enum class Runner { Anyone, Root, NotRoot };

// Why the current user cannot run a case of that kind, or "" when it can.
std::string SkipReason(Runner runner);

// The folders a test mounted file systems on, taken down with it.
class MountedFolders {
public:
    MountedFolders() = default;
    MountedFolders(const MountedFolders &) = delete;
    MountedFolders &operator=(const MountedFolders &) = delete;
    ~MountedFolders();
    // `folder` was mounted on: unmount it at the end.
    QString Add(const QString &folder)
    {
        folders_ << folder;
        return folder;
    }

private:
    QStringList folders_;
};
