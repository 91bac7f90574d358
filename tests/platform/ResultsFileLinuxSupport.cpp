/*
 * Thin wrappers over Linux calls that set up a test's files and mounts, where the creating helpers
 * record a failed call as a fatal test failure that ends only the helper, not its caller.
 */
#include "tests/platform/ResultsFileLinuxSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

struct stat StatusOf(const QString &path)
{
    // Zeroed first because the result of lstat goes unchecked: on failure these zeros are the
    // answer.
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

void Symlink(const QString &target, const QString &link)
{
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

void MakeFifo(const QString &path)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0666), 0);
}

void HardLink(const QString &path, const QString &otherName)
{
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);
}

std::string SkipReason(Runner runner)
{
    if (runner == Runner::Root && geteuid() != 0)
        return "needs root";
    if (runner == Runner::NotRoot && geteuid() == 0)
        return "root ignores permissions: the unprivileged pass runs this case";
    // Runner::Anyone passes both tests and always ends here.
    return {};
}

MountedFolders::~MountedFolders()
{
    // MNT_DETACH takes the mount out of the tree even while a file on it is still open, where a
    // plain unmount would fail as busy.
    for (const QString &folder : folders_)
        umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}
