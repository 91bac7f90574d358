// Saving the results file: replaced whole where it can be, written in place where its identity
// or its folder asks for it, never over something that is not a regular file.
#include "platform/files/ResultsFile.h"

#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/ResultsFileLinuxSupport.h"
#include "tests/platform/ResultsFileTestSupport.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>

namespace {

const QByteArray kSaved = "{\\rtf1 2 3 5 7 \\par}";
const QString kCreateError = QStringLiteral("Impossible de créer le fichier ");

void Save(const QString &path)
{
    WriteResultsFile(path, [](QIODevice &file) { return file.write(kSaved) == kSaved.size(); });
}

QString FolderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// A results file that names something other than a regular file.
struct NodeCase {
    const char *name;
    Runner runner;
    // Makes the node that the results file names, and returns the node's own path (empty
    // when this system cannot make it).
    QString (*make)(const QString &resultsPath);
};

std::ostream &operator<<(std::ostream &out, const NodeCase &c) { return out << c.name; }

QString LinkedTo(const QString &resultsPath, const QString &node)
{
    if (!node.isEmpty())
        Symlink(node, resultsPath);
    return node;
}

QString Fifo(const QString &path)
{
    MakeFifo(path);
    return path;
}

// Empty where the system lets no one make device nodes (a container, say).
QString NullDevice(const QString &path)
{
    return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path : QString();
}

QString MakeFolder(const QString &path)
{
    EXPECT_TRUE(QDir().mkdir(path));
    return path;
}

class SaveOverANode : public ResultsFileTest, public testing::WithParamInterface<NodeCase> {};

TEST_P(SaveOverANode, GivesTheCreateErrorAndLeavesTheNodeAlone)
{
    if (const std::string reason = SkipReason(GetParam().runner); !reason.empty())
        GTEST_SKIP() << reason;
    const QString node = GetParam().make(ResultsPath());
    if (node.isEmpty())
        GTEST_SKIP() << "this system cannot make that node";
    const struct stat before = StatusOf(node);
    const struct stat link = StatusOf(ResultsPath());

    EXPECT_EQ(ErrorOf([&] { Save(ResultsPath()); }), kCreateError + ResultsPath());
    const struct stat after = StatusOf(node);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the node was replaced";
    EXPECT_EQ(StatusOf(ResultsPath()).st_ino, link.st_ino);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, SaveOverANode,
    testing::Values(NodeCase{"Fifo", Runner::Anyone, [](const QString &path) { return Fifo(path); }},
                    NodeCase{"LinkToAFifo", Runner::Anyone,
                             [](const QString &path) { return LinkedTo(path, Fifo(path + QStringLiteral(".fifo"))); }},
                    NodeCase{"Device", Runner::Root, [](const QString &path) { return NullDevice(path); }},
                    NodeCase{"LinkToADevice", Runner::Root,
                             [](const QString &path) { return LinkedTo(path, NullDevice(path + QStringLiteral(".dev"))); }},
                    NodeCase{"LinkToAFolder", Runner::Anyone,
                             [](const QString &path) { return LinkedTo(path, MakeFolder(path + QStringLiteral(".d"))); }}),
    CaseName());

// Root ignores permission bits, but not the immutable attribute.
bool StopNewFiles(const QString &folder)
{
    if (geteuid() != 0)
        return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return std::system(("chattr +i '" + QFile::encodeName(folder) + "' 2>/dev/null").constData()) == 0;
}

void AllowNewFiles(const QString &folder)
{
    if (geteuid() != 0)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    else
        std::system(("chattr -i '" + QFile::encodeName(folder) + "' 2>/dev/null").constData());
}

// A results file whose identity a save must keep: its owner, its group, its mode and all its
// names afterwards.
struct SharedFileCase {
    const char *name;
    Runner runner;
    // Shares the existing results file; false when this system cannot.
    bool (*share)(const QString &resultsPath);
    // Whether it stays the very same file: written in place. Root can give a new file any
    // owner and group, so replacing it keeps them.
    bool inPlace = true;
};

std::ostream &operator<<(std::ostream &out, const SharedFileCase &c) { return out << c.name; }

QString OtherName(const QString &resultsPath)
{
    return FolderOf(resultsPath) + QStringLiteral("/autre nom.txt");
}

class SaveASharedFile : public ResultsFileTest, public testing::WithParamInterface<SharedFileCase> {
protected:
    void TearDown() override { AllowNewFiles(FolderOf(SharedPath())); }
    // In a folder of its own, which a case may close to new files.
    QString SharedPath() const { return Path(QStringLiteral("partagé/Nombre premier.txt")); }
};

TEST_P(SaveASharedFile, KeepsItsIdentity)
{
    if (const std::string reason = SkipReason(GetParam().runner); !reason.empty())
        GTEST_SKIP() << reason;
    ASSERT_TRUE(QDir().mkdir(FolderOf(SharedPath())));
    WriteFile(SharedPath(), "an old list, longer than the new one");
    ASSERT_TRUE(QFile::setPermissions(SharedPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadOther | QFileDevice::WriteOther));
    if (!GetParam().share(SharedPath()))
        GTEST_SKIP() << "this file system cannot share the file that way";
    const struct stat before = StatusOf(SharedPath());

    const QString error = ErrorOf([&] { Save(SharedPath()); });
    AllowNewFiles(FolderOf(SharedPath()));
    EXPECT_EQ(error, QString());
    EXPECT_EQ(ReadFile(SharedPath()), kSaved);
    const struct stat after = StatusOf(SharedPath());
    EXPECT_EQ(after.st_ino == before.st_ino, GetParam().inPlace);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (before.st_nlink > 1) {
        EXPECT_EQ(ReadFile(OtherName(SharedPath())), kSaved);
    }
    EXPECT_EQ(QDir(FolderOf(SharedPath())).entryList(QDir::Files).size(), qsizetype(before.st_nlink))
        << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveASharedFile,
    testing::Values(SharedFileCase{"AnotherHardLink", Runner::Anyone,
                                   [](const QString &path) {
                                       return link(QFile::encodeName(path).constData(),
                                                   QFile::encodeName(OtherName(path)).constData())
                                           == 0;
                                   }},
                    SharedFileCase{"AnotherOwner", Runner::Root,
                                   [](const QString &path) { return chown(QFile::encodeName(path).constData(), 65534, -1) == 0; },
                                   false},
                    SharedFileCase{"AnotherGroup", Runner::Root,
                                   [](const QString &path) { return chown(QFile::encodeName(path).constData(), -1, 65534) == 0; },
                                   false},
                    // A shared folder where the user may write the file but not add one.
                    SharedFileCase{"FolderTakesNoNewFiles", Runner::Anyone,
                                   [](const QString &path) { return StopNewFiles(FolderOf(path)); }}),
    CaseName());

// A save of many megabytes, which sets the disk writing while it goes on, is whole both when
// it replaces the file and when it writes it in place.
TEST_F(ResultsFileTest, ALongSaveIsWhole)
{
    QByteArray piece(1 << 20, ' ');
    QByteArray whole;
    for (char digit = '0'; digit <= '9'; ++digit) {
        piece.fill(digit);
        whole += piece + piece;
    }
    const auto saveInPieces = [&](QIODevice &file) {
        for (qsizetype at = 0; at < whole.size(); at += piece.size())
            if (file.write(whole.constData() + at, piece.size()) != piece.size())
                return false;
        return true;
    };
    WriteResultsFile(ResultsPath(), saveInPieces);
    EXPECT_EQ(ReadFile(ResultsPath()), whole);

    ASSERT_EQ(link(QFile::encodeName(ResultsPath()).constData(),
                   QFile::encodeName(Path(QStringLiteral("autre nom.txt"))).constData()), 0);
    WriteFile(ResultsPath(), "old");
    WriteResultsFile(ResultsPath(), saveInPieces);
    EXPECT_EQ(ReadFile(Path(QStringLiteral("autre nom.txt"))), whole) << "written in place";
}

// A symbolic link stays a link; the file it names gets the content, made if it is missing.
TEST_F(ResultsFileTest, ASaveThroughALinkKeepsTheLink)
{
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("ailleurs"))));
    const QString existing = Path(QStringLiteral("ailleurs/liste.txt"));
    const QString missing = Path(QStringLiteral("ailleurs/nouvelle.txt"));
    WriteFile(existing, "old");
    for (const QString &target : {existing, missing}) {
        QFile::remove(ResultsPath());
        Symlink(target, ResultsPath());
        Save(ResultsPath());
        EXPECT_TRUE(S_ISLNK(StatusOf(ResultsPath()).st_mode)) << target.toStdString();
        EXPECT_EQ(ReadFile(target), kSaved) << target.toStdString();
    }
}

TEST_F(ResultsFileTest, AWriteThatFailsGivesTheStreamError)
{
    const QString otherName = OtherName(ResultsPath());
    WriteFile(Path(QStringLiteral("seul.txt")), "old");
    WriteFile(ResultsPath(), "old");
    ASSERT_EQ(link(QFile::encodeName(ResultsPath()).constData(), QFile::encodeName(otherName).constData()), 0);
    // Replaced whole, and written in place.
    for (const QString &path : {Path(QStringLiteral("seul.txt")), ResultsPath()}) {
        EXPECT_EQ(ErrorOf([&] { WriteResultsFile(path, [](QIODevice &) { return false; }); }),
                  QStringLiteral("Erreur à l'enregistrement du flux"));
    }
    EXPECT_EQ(ReadFile(Path(QStringLiteral("seul.txt"))), QByteArray("old")) << "a failed replacement keeps the old file";
    EXPECT_EQ(ReadFile(otherName), QByteArray("old")) << "a failed save in place keeps the old file";
}

// In a sticky folder anyone may write (/tmp), a link that neither we nor the folder's owner made
// is another user's trap: a save through it would overwrite whatever file of ours it names.
struct SharedFolderLink {
    const char *name;
    uid_t folderOwner;
    uid_t linkOwner;
    bool throughOurLink;   // our own link elsewhere names theirs
    bool followed;
};

std::ostream &operator<<(std::ostream &out, const SharedFolderLink &c) { return out << c.name; }

constexpr uid_t kNobody = 65534;

class SaveThroughASharedFolder : public ResultsFileTest, public testing::WithParamInterface<SharedFolderLink> {};

TEST_P(SaveThroughASharedFolder, FollowsOnlyLinksItMayTrust)
{
    if (const std::string reason = SkipReason(Runner::Root); !reason.empty())
        GTEST_SKIP() << reason;
    const SharedFolderLink &c = GetParam();
    const QString shared = Path(QStringLiteral("partagé"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(chown(QFile::encodeName(shared).constData(), c.folderOwner, c.folderOwner), 0);
    const QString victim = Path(QStringLiteral("mes comptes.txt"));
    WriteFile(victim, "old");
    const QString planted = shared + QStringLiteral("/Nombre premier.txt");
    Symlink(victim, planted);
    ASSERT_EQ(lchown(QFile::encodeName(planted).constData(), c.linkOwner, c.linkOwner), 0);
    QString saved = planted;
    if (c.throughOurLink) {
        saved = ResultsPath();
        Symlink(planted, saved);
    }

    const QString error = ErrorOf([&] { Save(saved); });
    EXPECT_EQ(error, c.followed ? QString() : kCreateError + saved);
    EXPECT_EQ(ReadFile(victim), c.followed ? kSaved : QByteArray("old"));
}

INSTANTIATE_TEST_SUITE_P(
    Links, SaveThroughASharedFolder,
    testing::Values(SharedFolderLink{"AnotherUsers", 0, kNobody, false, false},
                    SharedFolderLink{"AnotherUsersBehindOurs", 0, kNobody, true, false},
                    SharedFolderLink{"Ours", 0, 0, false, true},
                    SharedFolderLink{"TheFolderOwners", kNobody, kNobody, false, true}),
    CaseName());

} // namespace
