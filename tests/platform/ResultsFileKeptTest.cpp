// A load's bytes kept under a read lease stay as they were read whatever then happens to the
// file, and the file's writers, this program's own saves among them, go on as before.
#include "platform/files/ResultsFile.h"

#include "tests/platform/ResultsFileLinuxSupport.h"
#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// Bytes no list resembles, longer than a few pages.
QByteArray Original()
{
    QByteArray bytes;
    for (int i = 0; bytes.size() < 300000; ++i)
        bytes += "ligne " + QByteArray::number(i * 7919 % 100003) + " \xe9t\xe9 ";
    return bytes;
}

// The kept bytes of a load of `path`, made on a thread that has ended since, as a load's is;
// null when none were kept.
std::shared_ptr<const base::KeptBytes> LoadKept(const QString &path)
{
    std::shared_ptr<const base::KeptBytes> kept;
    std::thread([&] {
        ReadResultsFile(path, [&](std::string_view, const std::shared_ptr<const base::KeptBytes> &given) { kept = given; });
    }).join();
    return kept;
}

QByteArray BytesOf(const base::KeptBytes &kept)
{
    return QByteArray(kept.Bytes(), qsizetype(kept.Length()));
}

struct ChangeCase {
    const char *name;
    std::function<void(const QString &path)> change;
    QByteArray after;   // the file once changed
};

std::ostream &operator<<(std::ostream &out, const ChangeCase &c) { return out << c.name; }

class KeptResultsFile : public ResultsFileTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(KeptResultsFile, StaysAsReadWhenTheFileChanges)
{
    WriteFile(ResultsPath(), Original());
    const std::shared_ptr<const base::KeptBytes> kept = LoadKept(ResultsPath());
    ASSERT_TRUE(kept) << "no read lease on this file system";
    // As a document does before it refers to them.
    ASSERT_TRUE(kept->Reserve()) << "no room on disk for a copy";
    GetParam().change(ResultsPath());
    EXPECT_EQ(ReadFile(ResultsPath()), GetParam().after);
    EXPECT_TRUE(BytesOf(*kept) == Original());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptResultsFile,
    testing::Values(
        ChangeCase{"Overwritten",
                   [](const QString &path) { WriteFile(path, "nouveau"); }, "nouveau"},
        ChangeCase{"Truncated",
                   [](const QString &path) { ASSERT_EQ(truncate(QFile::encodeName(path).constData(), 0), 0); }, ""},
        ChangeCase{"WrittenInPlace",
                   [](const QString &path) {
                       const int file = open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
                       ASSERT_GE(file, 0);
                       ASSERT_EQ(pwrite(file, "XYZ", 3, 100000), 3);
                       close(file);
                   },
                   Original().replace(100000, 3, "XYZ")},
        // A file with another name is saved in place: the save takes our lease first.
        ChangeCase{"SavedInPlaceByUs",
                   [](const QString &path) {
                       HardLink(path, path + QStringLiteral(".lien"));
                       WriteResultsFile(path, [](QIODevice &file) { return file.write("enregistr\xe9") == 10; });
                   },
                   "enregistr\xe9"}),
    [](const testing::TestParamInfo<ChangeCase> &caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ResultsFileTest, AFileOpenForWritingIsReadButNotKept)
{
    WriteFile(ResultsPath(), Original());
    const int writer = open(QFile::encodeName(ResultsPath()).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_FALSE(LoadKept(ResultsPath()));
    EXPECT_EQ(Loaded(ResultsPath()), Original());
    close(writer);
}

TEST_F(ResultsFileTest, KeptBytesLetTheFileGoWithTheLastHolder)
{
    WriteFile(ResultsPath(), Original());
    LoadKept(ResultsPath());   // dropped at once: its lease with it
    const int writer = open(QFile::encodeName(ResultsPath()).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(writer, 0) << "a lease outlived its bytes";
    close(writer);
}

// Where a lease cannot hear of every writer, nothing refers to the file: a writer to the folder
// under an overlay (the host writing a container's upper layer) or under a FUSE mount (another
// client of a network file system) opens nothing through our mount.
enum class Mount { Overlay, Fuse };

struct MountCase {
    const char *name;
    Mount mount;
};

std::ostream &operator<<(std::ostream &out, const MountCase &c) { return out << c.name; }

class LeaseMissesWriters : public ResultsFileTest, public testing::WithParamInterface<MountCase> {
protected:
    // The folder the mount shows, over `under`, the folder that writers elsewhere write; empty,
    // with the reason, when it cannot be mounted here.
    QString Mounted(const QString &under, std::string &reason)
    {
        if ((reason = SkipReason(Runner::Root)) != "")
            return {};
        const QString shown = Path(QStringLiteral("vu"));
        QDir().mkpath(shown);
        bool done = false;
        if (GetParam().mount == Mount::Overlay) {
            const QString work = Path(QStringLiteral("travail"));
            const QString lower = Path(QStringLiteral("dessous"));
            QDir().mkpath(work);
            QDir().mkpath(lower);
            const QByteArray options = QFile::encodeName(
                QStringLiteral("lowerdir=%1,upperdir=%2,workdir=%3").arg(lower, under, work));
            done = mount("overlay", QFile::encodeName(shown).constData(), "overlay", 0, options.constData()) == 0;
        } else {
            const std::string command = "bindfs '" + under.toStdString() + "' '" + shown.toStdString() + "' 2>/dev/null";
            done = std::system(command.c_str()) == 0;
        }
        if (!done) {
            reason = "this system mounts no such file system here";
            return {};
        }
        return mounted_.Add(shown);
    }

    MountedFolders mounted_;
};

TEST_P(LeaseMissesWriters, ReadsTheFileWithoutKeepingIt)
{
    const QString under = Path(QStringLiteral("dessus"));
    QDir().mkpath(under);
    WriteFile(under + QStringLiteral("/Nombre premier.txt"), Original());
    std::string reason;
    const QString shown = Mounted(under, reason);
    if (shown.isEmpty())
        GTEST_SKIP() << reason;
    const QString path = shown + QStringLiteral("/Nombre premier.txt");
    EXPECT_FALSE(LoadKept(path)) << "kept where a writer may go unheard";
    EXPECT_EQ(Loaded(path), Original());
}

INSTANTIATE_TEST_SUITE_P(Mounts, LeaseMissesWriters,
                         testing::Values(MountCase{"Overlay", Mount::Overlay}, MountCase{"Fuse", Mount::Fuse}),
                         CaseName());

} // namespace
