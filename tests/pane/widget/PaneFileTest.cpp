// The pane's content goes to "Nombre premier.txt" and comes back the same.
#include "tests/pane/widget/PaneTestSupport.h"

#include "pane/store/DocumentBuilder.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/LostText.h"

#include <QDir>
#include <QFile>

#include <QFileInfo>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <cstdlib>

namespace {

struct PaneCase {
    const char *name;
    QString text;
};

std::ostream &operator<<(std::ostream &out, const PaneCase &c) { return out << c.name; }

class PaneRoundTrip : public PaneTest, public testing::WithParamInterface<PaneCase> {};

TEST_P(PaneRoundTrip, SaveThenLoadGivesTheSameText)
{
    SetPlainText(GetParam().text);
    pane_.Lines->SaveToFile(FileName());
    SetPlainText(QStringLiteral("something else"));
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PaneRoundTrip,
    testing::Values(PaneCase{"AsciiList", QStringLiteral("2 3 5 7 11 13 17 19 23 ")},
                    PaneCase{"FrenchAccents", QStringLiteral("Élève à l'école : où ça ? « Œuvre » ÿ")},
                    PaneCase{"Windows1252Controls", QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")},
                    PaneCase{"OutsideWindows1252", QStringLiteral("Ωπ ЖЯ 中文 \U0001F600")},
                    PaneCase{"BracesAndBackslashes", QStringLiteral("{a} \\b \\par } {\\rtf1")},
                    PaneCase{"Paragraphs", QStringLiteral("first\n\nthird\n")},
                    PaneCase{"Empty", QString()}),
    [](const testing::TestParamInfo<PaneCase> &caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(PaneTest, SaveThenLoadKeepsTheFormatting)
{
    pane::store::CharFormat bold, italic, underlined, red, big;
    bold.bold = true;
    italic.italic = true;
    underlined.underline = true;
    red.color = 0xC80A14u;
    big.family = u"DejaVu Serif";
    big.halfPoints = 34;
    pane::store::DocumentBuilder builder;
    for (const auto &[text, format] : {std::pair{u"plain ", pane::store::CharFormat{}}, {u"bold ", bold}, {u"italic ", italic},
                                       {u"underlined ", underlined}, {u"red ", red}, {u"big", big}})
        builder.Append(text, builder.Intern(format));
    pane_.SetDocument(builder.Finish());
    const pane::store::Document saved(pane_.Document().Copy(0, pane_.Document().Length()));

    pane_.Lines->SaveToFile(FileName());
    SetPlainText(QStringLiteral("something else"));
    pane_.Lines->LoadFromFile(FileName());

    EXPECT_EQ(pane_.Text(), QStringLiteral("plain bold italic underlined red big"));
    EXPECT_TRUE(pane::store::SameContent(pane_.Document(), saved));
    EXPECT_EQ(pane_.Document().Formats().Get(pane_.Document().FormatAt(0)), pane::store::CharFormat{})
        << "the pane's own font and size stay unset, as they were";
}

TEST_F(PaneTest, SetTextAfterALoadReplacesTheContentInThePanesOwnFormat)
{
    WriteFile(FileName(), "{\\rtf1{\\fonttbl{\\f0 DejaVu Serif;}}\\f0\\fs40\\b\\i\\ul loaded\\par second}");
    pane_.Lines->LoadFromFile(FileName());
    pane_.SetText("2 3 \x80 \xe9\x9c\r\nnext\rlast");
    EXPECT_EQ(pane_.Text(), QStringLiteral("2 3 € éœ\nnext\nlast"));
    const pane::store::Document &document = pane_.Document();
    EXPECT_EQ(document.Formats().Get(document.FormatAt(document.Length() - 1)), pane::store::CharFormat{});
}

TEST_F(PaneTest, TheWholeListShowsWithoutATextLimit)
{
    std::string list;
    for (int i = 0; i < 300000; ++i)
        list += "999983 ";
    pane_.SetText(list);
    EXPECT_EQ(pane_.Document().Length(), pane::Position(list.size()));
    pane_.Lines->SaveToFile(FileName());
    SetPlainText(QString());
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Document().Length(), pane::Position(list.size()));
}

TEST_F(PaneTest, APlainWindows1252FileLoadsAsItsText)
{
    WriteFile(FileName(), "Premi\xe8re ligne \x80\r\nseconde\n{\\rtf");
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), QStringLiteral("Première ligne €\nseconde\n{\\rtf"));
}

TEST_F(PaneTest, AnRtfFileTheReaderGivesUpOnLoadsAsPlainText)
{
    const QByteArray tooDeep = "{\\rtf1" + QByteArray(5000, '{') + "x";
    WriteFile(FileName(), tooDeep);
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), QString::fromLatin1(tooDeep));
}

TEST_F(PaneTest, LoadingWithoutTheFileGivesTheOpenErrorAndKeepsThePane)
{
    SetPlainText(QStringLiteral("2 3 5 "));
    EXPECT_EQ(ErrorOf([&] { pane_.Lines->LoadFromFile(FileName()); }),
              QStringLiteral("Impossible d'ouvrir le fichier Nombre premier.txt"));
    EXPECT_EQ(pane_.Text(), QStringLiteral("2 3 5 "));
}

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

// A big file's start shows while the rest is read, over the content, which stays underneath:
// a load that ends replaces the content, one that fails leaves it, and the start goes either way.
// The worker is held, as a slow disk would hold it, until the window has shown the start.
class HeldUntilTheStartShows : public base::TextRecognizer {
public:
    explicit HeldUntilTheStartShows(bool failsForMemory) : failsForMemory_(failsForMemory) {}

    std::vector<base::DescribedStretch> Describe(std::string_view) const override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!startShown && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (failsForMemory_)
            throw std::bad_alloc();
        return {};
    }

    std::atomic<bool> startShown{false};

private:
    bool failsForMemory_;
};

struct LoadingStartCase {
    const char *name;
    bool rtf;
    bool failsForMemory;
};

std::ostream &operator<<(std::ostream &out, const LoadingStartCase &c) { return out << c.name; }

class LoadingStart : public PaneTest, public testing::WithParamInterface<LoadingStartCase> {};

TEST_P(LoadingStart, ShowsWhileTheRestIsReadAndGoesWhenTheLoadEnds)
{
    QByteArray text;
    QString lines;
    for (int line = 0; text.size() < (12 << 20); ++line) {
        text += "ligne " + QByteArray::number(line) + (GetParam().rtf ? "\\par\r\n" : "\r\n");
        lines += (line ? QStringLiteral("\nligne ") : QStringLiteral("ligne ")) + QString::number(line);
    }
    WriteFile(FileName(), GetParam().rtf ? "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + text + "}" : text);
    SetPlainText(QStringLiteral("2 3 5 "));
    HeldUntilTheStartShows recognizer(GetParam().failsForMemory);
    pane_.Lines->DescribeWith(&recognizer);

    QString shownStart;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (const pane::store::Document *start = pane_.LoadingStart(); start && !recognizer.startShown) {
            shownStart = QString::fromStdU16String(start->Text(0, 100));
            recognizer.startShown = true;
        }
    });
    watch.start(1);
    const QString error = ErrorOf([&] { pane_.Lines->LoadFromFile(FileName()); });
    watch.stop();

    EXPECT_EQ(shownStart.toStdString(), lines.left(100).toStdString());
    EXPECT_EQ(pane_.LoadingStart(), nullptr);
    if (GetParam().failsForMemory) {
        EXPECT_EQ(error, QStringLiteral("Erreur au chargement du flux"));
        EXPECT_EQ(pane_.Text(), QStringLiteral("2 3 5 "));
    } else {
        EXPECT_EQ(error, QString());
        EXPECT_TRUE(pane_.Text() == lines);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadingStart,
                         testing::Values(LoadingStartCase{"Plain", false, false}, LoadingStartCase{"Rtf", true, false},
                                         LoadingStartCase{"FailingForMemory", false, true}),
                         [](const testing::TestParamInfo<LoadingStartCase> &caseInfo) { return std::string(caseInfo.param.name); });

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

TEST_F(PaneTest, AnOptionalHyphenLoadedIsSavedBack)
{
    WriteFile(FileName(), "{\\rtf1 opti\\-mal}");
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), QStringLiteral("opti\u00ADmal"));
    pane_.Lines->SaveToFile(FileName());
    EXPECT_TRUE(ReadFile(FileName()).contains("opti\\-mal")) << ReadFile(FileName()).toStdString();
}

TEST_F(PaneTest, SavingTwiceOverwrites)
{
    SetPlainText(QStringLiteral("first list, much longer than the second one"));
    pane_.Lines->SaveToFile(FileName());
    SetPlainText(QStringLiteral("second"));
    pane_.Lines->SaveToFile(FileName());
    SetPlainText(QString());
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), QStringLiteral("second"));
}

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

// Text kept from the file loaded and lost since is not the user's: no save writes it.
TEST_F(PaneTest, TextLostFromWhereItWasKeptIsNeverSaved)
{
    WriteFile(FileName(), "{\\rtf1 ancienne liste\\par}");
    const std::string lost(100000, 'x');
    pane_.SetDocument(LostDocument(lost));
    EXPECT_EQ(ErrorOf([&] { pane_.Lines->SaveToFile(FileName()); }), QStringLiteral("Erreur à l'enregistrement du flux"));
    EXPECT_EQ(ReadFile(FileName()), QByteArray("{\\rtf1 ancienne liste\\par}"));
}

TEST_F(PaneTest, AFolderOfThatNameGivesTheCreateError)
{
    ASSERT_TRUE(QDir().mkdir(FileName()));
    SetPlainText(QStringLiteral("2 3 5 "));
    EXPECT_EQ(ErrorOf([&] { pane_.Lines->SaveToFile(FileName()); }),
              QStringLiteral("Impossible de créer le fichier Nombre premier.txt"));
    EXPECT_TRUE(QFileInfo(FileName()).isDir());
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

