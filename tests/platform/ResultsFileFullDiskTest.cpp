// A disk that fills up during a save, replaced whole and written in place: the save gives the
// stream error, and the file keeps its old list, whole, with nothing left beside it.
#include "platform/files/ResultsFile.h"

#include "tests/platform/ChildProcess.h"
#include "tests/platform/ResultsFileLinuxSupport.h"
#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr qsizetype kKiB = 1 << 10;
constexpr qsizetype kMiB = 1 << 20;

enum class Disk {
    // The process may make no file larger than 1 MiB (EFBIG): a full disk on any machine.
    FileSizeLimit,
    // A file system of 4 MiB (ENOSPC), which only root can mount.
    SmallFileSystem,
};

struct FullDiskCase {
    const char *name;
    Disk disk;
    // Another hard link, so that the save writes the file in place.
    bool linked;
    qsizetype oldSize;
    qsizetype newSize;
};

std::ostream &operator<<(std::ostream &out, const FullDiskCase &c) { return out << c.name; }

class FullDisk : public ResultsFileTest, public testing::WithParamInterface<FullDiskCase> {
protected:
    // The folder for the results file, on a small file system of its own where the case asks;
    // empty, with the reason, when it cannot be had.
    QString Folder(std::string &reason)
    {
        if (GetParam().disk == Disk::FileSizeLimit)
            return folder_.path();
        if ((reason = SkipReason(Runner::Root)) != "")
            return {};
        const QString folder = Path(QStringLiteral("petit disque"));
        if (!QDir().mkdir(folder)
            || mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") != 0) {
            reason = std::string("this system lets no small tmpfs be mounted: ") + std::strerror(errno);
            return {};
        }
        return mounted_.Add(folder);
    }

    MountedFolders mounted_;
};

void LimitFileSize()
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(kMiB), rlim_t(kMiB)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_P(FullDisk, GivesTheStreamErrorAndKeepsTheOldList)
{
    const FullDiskCase &c = GetParam();
    std::string reason;
    const QString folder = Folder(reason);
    if (folder.isEmpty())
        GTEST_SKIP() << reason;
    const QString results = folder + QStringLiteral("/Nombre premier.txt");
    const QByteArray oldList(c.oldSize, 'o');
    const QByteArray newList(c.newSize, 'n');
    WriteFile(results, oldList);
    if (c.linked)
        HardLink(results, folder + QStringLiteral("/autre nom.txt"));
    const QStringList names = NamesIn(folder);

    const int status = StatusOfChild([&] {
        if (c.disk == Disk::FileSizeLimit)
            LimitFileSize();
        const QString error = ErrorOf([&] {
            WriteResultsFile(results, [&](QIODevice &file) { return WriteInPieces(file, newList); });
        });
        return error == QStringLiteral("Erreur à l'enregistrement du flux") ? 0 : 1;
    });

    EXPECT_EQ(status, 0) << "the save did not give the stream error";
    for (const QString &name : names)
        EXPECT_TRUE(ReadFile(folder + QLatin1Char('/') + name) == oldList) << name.toStdString();
    EXPECT_EQ(NamesIn(folder), names) << "something was left beside the file";
}

INSTANTIATE_TEST_SUITE_P(
    Disks, FullDisk,
    testing::Values(FullDiskCase{"ReplacedOverTheLimit", Disk::FileSizeLimit, false, 256 * kKiB, 2 * kMiB},
                    FullDiskCase{"InPlaceOverTheLimit", Disk::FileSizeLimit, true, 256 * kKiB, 2 * kMiB},
                    // The new list and the old one do not fit together.
                    FullDiskCase{"ReplacedOnAFullDisk", Disk::SmallFileSystem, false, 3 * kMiB / 2, 3 * kMiB},
                    FullDiskCase{"InPlaceOnAFullDisk", Disk::SmallFileSystem, true, 3 * kMiB / 2, 3 * kMiB},
                    // They do, but not once the file grows to the new list's size.
                    FullDiskCase{"InPlaceTheFileCannotGrow", Disk::SmallFileSystem, true, 6 * kMiB / 5,
                                 12 * kMiB / 5}),
    CaseName());

} // namespace
