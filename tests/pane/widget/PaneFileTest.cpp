// The pane's content goes to "Nombre premier.txt" and comes back the same.
#include "tests/pane/widget/PaneTestSupport.h"

#include "pane/store/DocumentBuilder.h"
#include "tests/support/DocumentChecks.h"
#include "tests/support/LostText.h"

#include <QDir>
#include <QFile>

#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>

namespace {

// Saves the pane's content and loads it back, and checks the text, the formatting, the error
// messages and what is left on disk or in the pane after a failure. Most tests fill the pane or
// write the file, call SaveToFile or LoadFromFile through the pane's Lines, and compare. Between a
// save and a load the pane is given other text, so that leftovers cannot pass for a loaded file.
// For a big file, a recognizer holds the load back until a timer has seen the start shown in the
// pane, and then lets it finish or fail.
struct PaneCase {
    const char *name;
    QString text;
};

// GoogleTest prints a parameter through this operator, so a failing case shows its name.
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

// The texts test the file's encoding and escaping: characters inside and outside Windows-1252, one
// beyond the 16-bit range that takes two UTF-16 units, and braces and backslashes that would be
// read as RTF markup if saved bare. The empty text has to come back empty.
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
    // Sizes are in half-points, so 34 is 17 points.
    big.halfPoints = 34;
    pane::store::DocumentBuilder builder;
    for (const auto &[text, format] : {std::pair{u"plain ", pane::store::CharFormat{}}, {u"bold ", bold}, {u"italic ", italic},
                                       {u"underlined ", underlined}, {u"red ", red}, {u"big", big}})
        builder.Append(text, builder.Intern(format));
    pane_.SetDocument(builder.Finish());
    // A copy of the whole content is taken before the save, because the load replaces the pane's
    // document and the comparison needs the earlier one.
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
    // The bytes are Windows-1252: 80 is the euro sign, E9 an accented e and 9C the oe ligature. CR
    // LF and a lone CR each become one line feed.
    pane_.SetText("2 3 \x80 \xe9\x9c\r\nnext\rlast");
    EXPECT_EQ(pane_.Text(), QStringLiteral("2 3 € éœ\nnext\nlast"));
    const pane::store::Document &document = pane_.Document();
    // The last character is checked because the loaded file ended in bold, italic, underlined 20
    // point text, and none of that may carry over to the new text.
    EXPECT_EQ(document.Formats().Get(document.FormatAt(document.Length() - 1)), pane::store::CharFormat{});
}

TEST_F(PaneTest, TheWholeListShowsWithoutATextLimit)
{
    std::string list;
    // Seven characters 300000 times make 2,100,000, all ASCII, so the string's byte count is also
    // the expected length in the pane.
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
    // The file does not begin with the RTF header, so it is read as plain text, and the "{\\rtf"
    // on its last line stays as ordinary characters.
    WriteFile(FileName(), "Premi\xe8re ligne \x80\r\nseconde\n{\\rtf");
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), QStringLiteral("Première ligne €\nseconde\n{\\rtf"));
}

TEST_F(PaneTest, AnRtfFileTheReaderGivesUpOnLoadsAsPlainText)
{
    // Groups nested so deep, each changing the format, that they would cost more than the file
    // may.
    const QByteArray tooDeep = "{\\rtf1" + QByteArray("{\\i{\\i0 ").repeated(20000) + "x";
    WriteFile(FileName(), tooDeep);
    pane_.Lines->LoadFromFile(FileName());
    // The pane shows the file's own characters, braces and control words included. They are all
    // ASCII, so the Latin-1 conversion gives exactly the expected text.
    EXPECT_EQ(pane_.Text(), QString::fromLatin1(tooDeep));
}

TEST_F(PaneTest, LoadingWithoutTheFileGivesTheOpenErrorAndKeepsThePane)
{
    SetPlainText(QStringLiteral("2 3 5 "));
    EXPECT_EQ(ErrorOf([&] { pane_.Lines->LoadFromFile(FileName()); }),
              QStringLiteral("Impossible d'ouvrir le fichier Nombre premier.txt"));
    // The load must fail before it touches the content, so the earlier text is still there.
    EXPECT_EQ(pane_.Text(), QStringLiteral("2 3 5 "));
}

// A big file's start shows while the rest is read, over the content, which stays underneath:
// a load that ends replaces the content, one that fails leaves it, and the start goes either way.
// The worker is held, as a slow disk would hold it, until the window has shown the start.
class HeldUntilTheStartShows : public base::TextRecognizer {
public:
    explicit HeldUntilTheStartShows(bool failsForMemory) : failsForMemory_(failsForMemory) {}

    std::vector<base::DescribedStretch> Describe(std::string_view) const override
    {
        // The wait has a limit of 20 seconds, so a start that never shows ends in a failed
        // expectation and not in a test that hangs.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!startShown && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Thrown from inside the load, this acts as memory running out after the start has been
        // shown.
        if (failsForMemory_)
            throw std::bad_alloc();
        // An empty result describes no stretch of the text, and the load goes on to its end.
        return {};
    }

    // Set by the timer on the window's side and read by the held worker, so it has to be atomic.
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
    // The loop builds the file's bytes and the expected text side by side until the file reaches
    // 12 MiB. The expected text puts its line feeds between lines only: the break after the file's
    // last line adds no empty line to the pane.
    for (int line = 0; text.size() < (12 << 20); ++line) {
        text += "ligne " + QByteArray::number(line) + (GetParam().rtf ? "\\par\r\n" : "\r\n");
        lines += (line ? QStringLiteral("\nligne ") : QStringLiteral("ligne ")) + QString::number(line);
    }
    WriteFile(FileName(), GetParam().rtf ? "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + text + "}" : text);
    SetPlainText(QStringLiteral("2 3 5 "));
    HeldUntilTheStartShows recognizer(GetParam().failsForMemory);
    pane_.Lines->DescribeWith(&recognizer);

    QString shownStart;
    // LoadFromFile does not return until the load is over, so the start can be seen only from an
    // event handled meanwhile. The timer looks every millisecond, which works because the load
    // lets events through while it waits.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The flag also keeps later ticks from taking the start again.
        if (const pane::store::Document *start = pane_.LoadingStart(); start && !recognizer.startShown) {
            shownStart = QString::fromStdU16String(start->Text(0, 100));
            // Set after the text has been taken, since this releases the worker and the start goes
            // away once the load ends.
            recognizer.startShown = true;
        }
    });
    watch.start(1);
    const QString error = ErrorOf([&] { pane_.Lines->LoadFromFile(FileName()); });
    watch.stop();

    EXPECT_EQ(shownStart.toStdString(), lines.left(100).toStdString());
    // The start must be gone after a success and after a failure alike.
    EXPECT_EQ(pane_.LoadingStart(), nullptr);
    if (GetParam().failsForMemory) {
        // The memory failure reaches the caller as the ordinary load error, and the content under
        // the start is still the old one.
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

TEST_F(PaneTest, AnOptionalHyphenLoadedIsSavedBack)
{
    WriteFile(FileName(), "{\\rtf1 opti\\-mal}");
    pane_.Lines->LoadFromFile(FileName());
    // RTF's \\- is read as the soft hyphen, U+00AD, which stays in the text as a character.
    EXPECT_EQ(pane_.Text(), QStringLiteral("opti\u00ADmal"));
    pane_.Lines->SaveToFile(FileName());
    // The file's bytes are checked, as a reload alone would not show how the hyphen was written.
    EXPECT_TRUE(ReadFile(FileName()).contains("opti\\-mal")) << ReadFile(FileName()).toStdString();
}

TEST_F(PaneTest, SavingTwiceOverwrites)
{
    // The first text is the longer one, so that any tail of it left in the file after the second
    // save would show on loading.
    SetPlainText(QStringLiteral("first list, much longer than the second one"));
    pane_.Lines->SaveToFile(FileName());
    SetPlainText(QStringLiteral("second"));
    pane_.Lines->SaveToFile(FileName());
    SetPlainText(QString());
    pane_.Lines->LoadFromFile(FileName());
    EXPECT_EQ(pane_.Text(), QStringLiteral("second"));
}

// Text kept from the file loaded and lost since is not the user's: no save writes it.
TEST_F(PaneTest, TextLostFromWhereItWasKeptIsNeverSaved)
{
    WriteFile(FileName(), "{\\rtf1 ancienne liste\\par}");
    const std::string lost(100000, 'x');
    pane_.SetDocument(LostDocument(lost));
    // The save gives the stream's error, and the next line checks that the list already in the
    // file is untouched.
    EXPECT_EQ(ErrorOf([&] { pane_.Lines->SaveToFile(FileName()); }), QStringLiteral("Erreur à l'enregistrement du flux"));
    EXPECT_EQ(ReadFile(FileName()), QByteArray("{\\rtf1 ancienne liste\\par}"));
}

TEST_F(PaneTest, AFolderOfThatNameGivesTheCreateError)
{
    ASSERT_TRUE(QDir().mkdir(FileName()));
    SetPlainText(QStringLiteral("2 3 5 "));
    EXPECT_EQ(ErrorOf([&] { pane_.Lines->SaveToFile(FileName()); }),
              QStringLiteral("Impossible de créer le fichier Nombre premier.txt"));
    // The folder must still be there: the save may not replace it with a file.
    EXPECT_TRUE(QFileInfo(FileName()).isDir());
}

} // namespace
