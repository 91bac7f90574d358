// The pane's file on Linux: what only Linux files do (devices, FIFOs, /proc, permission bits,
// hard links, a file size limit), and a line referred to in the file that stays as loaded.
#include "tests/pane/widget/PaneTestSupport.h"

#include "tests/support/DocumentChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {
// A file that cannot be read whole: the load error, and the pane as it was.
struct UnreadableCase {
    const char *name;
    QString (*make)(const QString &fileName);   // returns the name to load
};

std::ostream &operator<<(std::ostream &out, const UnreadableCase &c) { return out << c.name; }

class UnreadableFile : public PaneTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, GivesTheLoadErrorAndKeepsThePane)
{
    SetPlainText(QStringLiteral("2 3 5 "));
    const QString name = GetParam().make(FileName());
    EXPECT_EQ(ErrorOf([&] { pane_.Lines->LoadFromFile(name); }), QStringLiteral("Erreur au chargement du flux"));
    EXPECT_EQ(pane_.Text(), QStringLiteral("2 3 5 "));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFile,
    testing::Values(
        // Reading a process's memory from address 0 fails after a successful open.
        UnreadableCase{"ReadFails", [](const QString &) { return QStringLiteral("/proc/self/mem"); }},
        UnreadableCase{"EndlessStream",
                       [](const QString &fileName) {
                           EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), fileName));
                           return fileName;
                       }},
        UnreadableCase{"FifoWithoutWriter",
                       [](const QString &fileName) {
                           EXPECT_EQ(mkfifo(QFile::encodeName(fileName).constData(), 0666), 0);
                           return fileName;
                       }}),
    [](const testing::TestParamInfo<UnreadableCase> &caseInfo) { return std::string(caseInfo.param.name); });

// A line longer than a chunk is referred to in the file's mapping rather than copied (in an RTF
// file, where no escape breaks it); the pane keeps it as loaded when the file changes, saved by
// another program or saved in place by us.
class ReferredLine : public PaneTest, public testing::WithParamInterface<bool> {};

TEST_P(ReferredLine, StaysAsLoadedWhenTheFileChanges)
{
    const bool rtf = GetParam();
    QString line;
    for (int i = 0; line.size() < 300000; ++i)
        line += QStringLiteral("ligne %1 ").arg(i * 7919 % 100003);
    const QString text = QStringLiteral("avant\n") + line + QStringLiteral("\napr\u00e8s");
    if (rtf) {
        SetPlainText(text);
        pane_.Lines->SaveToFile(FileName());
    } else {
        WriteFile(FileName(), text.toLatin1().replace("\n", "\r\n"));
    }
    SetPlainText(QStringLiteral("2 3 5 "));
    pane_.Lines->LoadFromFile(FileName());
    ASSERT_TRUE(pane_.Text() == text);
    EXPECT_GE(pane::store::DescribedChunks(pane_.Document()), 4u);

    WriteFile(FileName(), "autre chose");   // waits until the pane holds the line itself
    EXPECT_TRUE(pane_.Text() == text);
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), QStringLiteral("autre chose"));

    // Saved in place over the file it refers to: a file with another name is.
    SetPlainText(text);
    pane_.Lines->SaveToFile(FileName());
    pane_.Lines->LoadFromFile(FileName());
    ASSERT_EQ(link(QFile::encodeName(FileName()).constData(), QFile::encodeName(FileName() + QStringLiteral(".lien")).constData()), 0);
    pane_.Lines->SaveToFile(FileName());
    EXPECT_TRUE(pane_.Text() == text);
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_TRUE(pane_.Text() == text);
}

INSTANTIATE_TEST_SUITE_P(Files, ReferredLine, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &caseInfo) { return caseInfo.param ? "Rtf" : "Plain"; });

TEST_F(PaneTest, ANewFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    const mode_t mask = umask(0);
    umask(mask);
    const auto mode = [](const QString &name) {
        struct stat status {};
        EXPECT_EQ(stat(QFile::encodeName(name).constData(), &status), 0);
        return status.st_mode & 0777;
    };
    SetPlainText(QStringLiteral("2 3 5 "));
    pane_.Lines->SaveToFile(FileName());
    EXPECT_EQ(mode(FileName()), 0666 & ~mask);

    ASSERT_EQ(chmod(QFile::encodeName(FileName()).constData(), 0640), 0);
    pane_.Lines->SaveToFile(FileName());
    EXPECT_EQ(mode(FileName()), 0640u);
}

// Root ignores permission bits, but not the immutable attribute.
bool MakeReadOnly(const QString &path)
{
    if (geteuid() != 0)
        return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray command = "chattr +i '" + QFile::encodeName(path) + "' 2>/dev/null";
    return std::system(command.constData()) == 0;
}

void MakeWritable(const QString &path)
{
    if (geteuid() != 0) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return;
    }
    const QByteArray command = "chattr -i '" + QFile::encodeName(path) + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.constData()), 0);
}

TEST_F(PaneTest, AReadOnlyFileGivesTheCreateErrorAndStaysIntact)
{
    WriteFile(FileName(), "old content");
    if (!MakeReadOnly(Path(FileName())))
        GTEST_SKIP() << "this file system cannot make a file read-only for root (chattr +i)";
    SetPlainText(QStringLiteral("2 3 5 "));
    const QString error = ErrorOf([&] { pane_.Lines->SaveToFile(FileName()); });
    MakeWritable(Path(FileName()));
    EXPECT_EQ(error, QStringLiteral("Impossible de créer le fichier Nombre premier.txt"));
    EXPECT_EQ(ReadFile(FileName()), QByteArray("old content"));
}

TEST_F(PaneTest, AReadOnlyFolderGivesTheCreateError)
{
    const QString folder = Path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    if (!MakeReadOnly(folder))
        GTEST_SKIP() << "this file system cannot make a folder read-only for root (chattr +i)";
    SetPlainText(QStringLiteral("2 3 5 "));
    const QString error = ErrorOf([&] { pane_.Lines->SaveToFile(folder + QStringLiteral("/Nombre premier.txt")); });
    MakeWritable(folder);
    EXPECT_EQ(error, QStringLiteral("Impossible de créer le fichier ") + folder + QStringLiteral("/Nombre premier.txt"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/Nombre premier.txt")));
}

// The file size limit makes the write fail midway, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, SIG_DFL);
    }

private:
    rlimit previous_{};
};

TEST_F(PaneTest, ASaveThatFailsMidwayGivesTheStreamErrorAndKeepsTheOldFile)
{
    SetPlainText(QStringLiteral("2 3 5 7 "));
    pane_.Lines->SaveToFile(FileName());
    const QByteArray old = ReadFile(FileName());

    SetPlainText(QString(100000, QLatin1Char('7')));
    QString error;
    {
        const FileSizeLimit limit(4096);
        error = ErrorOf([&] { pane_.Lines->SaveToFile(FileName()); });
    }
    EXPECT_EQ(error, QStringLiteral("Erreur à l'enregistrement du flux"));
    EXPECT_EQ(ReadFile(FileName()), old);
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{FileName()}) << "no temporary file is left behind";
}

TEST_F(PaneTest, ASaveInPlaceThatFailsMidwayGivesTheStreamError)
{
    SetPlainText(QStringLiteral("2 3 5 7 "));
    pane_.Lines->SaveToFile(FileName());
    ASSERT_EQ(link(QFile::encodeName(FileName()).constData(), "autre nom.txt"), 0);   // so it is written in place

    SetPlainText(QString(10000, QLatin1Char('7')));   // less than the write buffer: the error comes late
    QString error;
    {
        const FileSizeLimit limit(4096);
        error = ErrorOf([&] { pane_.Lines->SaveToFile(FileName()); });
    }
    EXPECT_EQ(error, QStringLiteral("Erreur à l'enregistrement du flux"));
}

} // namespace
