// The pane's clipboard: copy, cut and paste by every key, what other programs are offered, and
// what they offer.
#include "tests/pane/widget/PaneWindowFixture.h"

#include "pane/rtf/RtfReader.h"
#include "pane/store/DocumentBuilder.h"
#include "pane/view/ClipboardData.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the pane's copy, cut and paste through key presses and checks the system clipboard, the
// pane's text, its caret and its bold characters. The fixture adds clipboard helpers to the pane's
// window: one reads what is offered, one offers data as another program would, and others build
// and inspect a small document with one bold character. Copy tests read the offer back as plain
// text, as RTF or as the pane's own object; paste tests place an offer first and then press the
// key. The clipboard is shared by the whole application, so SetUp empties it before each test.
class PaneClipboard : public PaneInWindow {
protected:
    void SetUp() override
    {
        PaneInWindow::SetUp();
        Clipboard()->clear();
    }
    static QClipboard *Clipboard() { return QGuiApplication::clipboard(); }
    static const QMimeData *Offered() { return Clipboard()->mimeData(); }
    static void Offer(const QString &format, const QByteArray &data)
    {
        auto *offered = new QMimeData;
        offered->setData(format, data);
        // The clipboard takes ownership of the object, so it is allocated here and not deleted.
        Clipboard()->setMimeData(offered);
    }
    // A document of "2 3 " with "3" in bold.
    void SetBoldThree()
    {
        pane::store::DocumentBuilder builder;
        pane::store::CharFormat bold;
        bold.bold = true;
        builder.Append(u"2 ", pane::store::FormatTable::kPaneFormat);
        // Interning gives the format's number in this builder's table. The bold "3" lands at
        // position 2, which the tests below count on.
        builder.Append(u"3", builder.Intern(bold));
        builder.Append(u" ", pane::store::FormatTable::kPaneFormat);
        pane_->SetDocument(builder.Finish());
    }
    // A format number has a meaning only in its own document's table, so both lookups go through
    // the same document.
    bool BoldAt(pane::Position at) const
    {
        return pane_->Document().Formats().Get(pane_->Document().FormatAt(at)).bold;
    }
};

// A key and the state expected after it, all cases starting from the same text, selection and
// clipboard.
struct ClipboardKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *clipboard;   // the clipboard's text afterwards
    const char *text;        // the pane's
    pane::Position caret;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// bytes.
void PrintTo(const ClipboardKey &key, std::ostream *out)
{
    *out << key.name;
}

class ClipboardByKey : public PaneClipboard, public testing::WithParamInterface<ClipboardKey> {};

TEST_P(ClipboardByKey, CopiesCutsOrPastes)
{
    // "3 5" selected, "11" on the clipboard.
    SetPlainText(QStringLiteral("2 3 5 7"));
    Clipboard()->setText(QStringLiteral("11"));
    // The end is exclusive: positions 2, 3 and 4 hold "3 5". A cut leaves both neighbouring
    // spaces, "2  7", with the caret at 2; a paste of "11" puts it at 2 + 2 = 4; a copy leaves it
    // at 5.
    pane_->SetSelection({2, 5});
    Key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(Clipboard()->text(), QString::fromUtf8(GetParam().clipboard));
    EXPECT_EQ(pane_->Text(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(Caret(), GetParam().caret);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClipboardByKey,
    testing::Values(ClipboardKey{"CtrlC", Qt::Key_C, Qt::ControlModifier, "3 5", "2 3 5 7", 5},
                    ClipboardKey{"CtrlInsert", Qt::Key_Insert, Qt::ControlModifier, "3 5", "2 3 5 7", 5},
                    ClipboardKey{"CtrlX", Qt::Key_X, Qt::ControlModifier, "3 5", "2  7", 2},
                    ClipboardKey{"ShiftDelete", Qt::Key_Delete, Qt::ShiftModifier, "3 5", "2  7", 2},
                    ClipboardKey{"CtrlV", Qt::Key_V, Qt::ControlModifier, "11", "2 11 7", 4},
                    ClipboardKey{"ShiftInsert", Qt::Key_Insert, Qt::ShiftModifier, "11", "2 11 7", 4}),
    CaseName());

TEST_F(PaneClipboard, CopyAndCutWithoutASelectionLeaveTheClipboard)
{
    SetPlainText(QStringLiteral("2 3"));
    Clipboard()->setText(QStringLiteral("11"));
    // With nothing selected, neither key may replace the clipboard's "11" with an empty text.
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("11"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
}

TEST_F(PaneClipboard, ACopyOffersPlainTextAndRtf)
{
    SetBoldThree();
    // The caret goes to the end first, so the accented letter, the new paragraph and the "5"
    // follow the bold "3" and its space.
    Key(Qt::Key_End, Qt::ControlModifier);
    Type(QStringLiteral("\xE9"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("5"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData *offered = Offered();
    ASSERT_NE(offered, nullptr);
    EXPECT_TRUE(offered->formats().contains(QStringLiteral("text/plain")));
    EXPECT_TRUE(offered->formats().contains(QStringLiteral("text/rtf")));
    EXPECT_EQ(offered->text(), QString::fromUtf8("2 3 \xC3\xA9\n5"));

    // Another program reading the RTF gets the text and the bold.
    const QByteArray rtf = offered->data(QStringLiteral("text/rtf"));
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    // The pane's own reader plays the other program, so the check covers what the RTF means rather
    // than how it is spelled.
    const std::optional<pane::store::Document> read = pane::rtf::ReadRtf(std::string_view(rtf.constData(), std::size_t(rtf.size())));
    ASSERT_TRUE(read);
    EXPECT_EQ(QString::fromStdU16String(read->Text()), QString::fromUtf8("2 3 \xC3\xA9\n5"));
    EXPECT_TRUE(read->Formats().Get(read->FormatAt(2)).bold);
    EXPECT_FALSE(read->Formats().Get(read->FormatAt(0)).bold);
    // ... and the pane's font and size, for text whose format names none.
    const QFont shown = pane_->font();
    EXPECT_TRUE(rtf.contains(" " + shown.family().toLatin1() + ";")) << rtf.left(300).constData();
    // RTF gives sizes in half-points, hence the doubling: a 10 point font is written as \\fs20.
    EXPECT_TRUE(rtf.contains("\\fs" + QByteArray::number(qRound(shown.pointSizeF() * 2)))) << rtf.left(300).constData();
}

TEST_F(PaneClipboard, TheCopysRtfIsTheSavedFilesBytes)
{
    // The clipboard and the file write one RTF: another program sees the same in either.
    SetBoldThree();
    Key(Qt::Key_End, Qt::ControlModifier);
    // The three characters differ in how far they lie from ASCII: the first is in Latin-1, the
    // euro sign in Windows-1252 but not in Latin-1, and the Cyrillic letter in neither.
    Type(QStringLiteral("\u00e9\u20ac \u0416"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(Offered(), nullptr);
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The content is saved as RTF although the name ends in .txt.
    pane_->Lines->SaveToFile(folder.filePath(QStringLiteral("Nombre premier.txt")));
    QFile saved(folder.filePath(QStringLiteral("Nombre premier.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string file = saved.readAll().toStdString();
    EXPECT_TRUE(file.starts_with("{\\rtf1"));
    EXPECT_EQ(Offered()->data(QStringLiteral("text/rtf")).toStdString(), file);
    EXPECT_EQ(Offered()->data(QStringLiteral("application/rtf")).toStdString(), file);
}

TEST_F(PaneClipboard, CopyingAWholeListSharesItsText)
{
    // Nothing is converted or copied until another program asks for it.
    pane_->SetText(PrimesUpTo(1000000));
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    // The cast succeeds only if the clipboard hands back the very object the pane placed on it,
    // which gives access to the copied fragment without a conversion.
    const auto *ours = dynamic_cast<const pane::view::ClipboardData *>(Offered());
    ASSERT_NE(ours, nullptr);
    // The counts must agree before the loop, which indexes the copy by the document's chunk count.
    // Comparing addresses then tells a shared chunk from an equal duplicate.
    ASSERT_EQ(ours->Copied().Chunks().size(), pane_->Document().ChunkCount());
    for (std::size_t index = 0; index < pane_->Document().ChunkCount(); ++index)
        EXPECT_EQ(ours->Copied().Chunks()[index].get(), &pane_->Document().Chunk(index));
}

TEST_F(PaneClipboard, TheCopyStaysAsCopiedWhenTheTextChanges)
{
    SetPlainText(QStringLiteral("2 3 5 7"));
    pane_->SetSelection({0, 3});
    Key(Qt::Key_C, Qt::ControlModifier);
    // Typing replaces the selected "2 3" and SetText then replaces everything, so the copied text
    // is gone from the pane before the offer is read.
    Type(QStringLiteral("11"));
    pane_->SetText("13 ");
    EXPECT_EQ(Offered()->text(), QStringLiteral("2 3"));
    Key(Qt::Key_V, Qt::ControlModifier);
    // The caret is at the start after SetText, so "2 3" goes in front of "13 ".
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 313 "));
}

TEST_F(PaneClipboard, OurOwnCopyPastesBackWithItsFormatting)
{
    SetBoldThree();
    pane_->SetSelection({2, 3});
    Key(Qt::Key_C, Qt::ControlModifier);
    pane_->SetSelection({0, 0});
    Key(Qt::Key_V, Qt::ControlModifier);
    // The copied "3" goes in front of "2 3 ". It is bold at 0, while the "2" pushed to position 1
    // stays plain.
    EXPECT_EQ(pane_->Text(), QStringLiteral("32 3 "));
    EXPECT_TRUE(BoldAt(0));
    EXPECT_FALSE(BoldAt(1));
    // Into another document, whose formats are numbered differently.
    pane_->SetText("7 ");
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("7 3"));
    // "7 " takes positions 0 and 1, so the pasted "3" is at 2 and must still be bold under the new
    // document's own numbering.
    EXPECT_TRUE(BoldAt(2));
    EXPECT_FALSE(BoldAt(0));
}

// One offer and the outcome of pasting it between "<" and ">". The bold position counts the "<":
// in "<11 13>" the bold "1" is at 4.
struct OfferedCase {
    const char *name;
    const char *format;
    const char *data;
    const char *pasted;
    pane::Position boldAt;   // -1: nothing bold
};

void PrintTo(const OfferedCase &offered, std::ostream *out)
{
    *out << offered.name;
}

class PasteFromAnotherProgram : public PaneClipboard, public testing::WithParamInterface<OfferedCase> {};

TEST_P(PasteFromAnotherProgram, TakesRtfThroughOurReaderElsePlainText)
{
    SetPlainText(QStringLiteral("<>"));
    // The caret sits between the brackets, so a paste that disturbs the text on either side shows
    // in the comparison.
    pane_->SetSelection({1, 1});
    Offer(QString::fromUtf8(GetParam().format), QByteArray(GetParam().data));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("<") + QString::fromUtf8(GetParam().pasted) + QStringLiteral(">"));
    // The length is taken after decoding, in UTF-16 units: an accented letter counts once although
    // its UTF-8 form has two bytes.
    EXPECT_EQ(Caret(), 1 + QString::fromUtf8(GetParam().pasted).size());
    for (pane::Position at = 0; at < pane_->Document().Length(); ++at)
        EXPECT_EQ(BoldAt(at), at == GetParam().boldAt) << "at " << at;
}

// The RTF cases cover both MIME names, a paragraph break inside the text and one at its end, which
// adds no line to the paste. The plain cases turn CR LF and a lone CR into a single line feed and
// read the bytes as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Formats, PasteFromAnotherProgram,
    testing::Values(
        OfferedCase{"TextRtf", "text/rtf", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0 Arial;}\\f0 2 {\\b 3} 5 \\'e9}", "2 3 5 \xC3\xA9", 3},
        OfferedCase{"ApplicationRtf", "application/rtf", "{\\rtf1\\ansi 11 {\\b 1}3}", "11 13", 4},
        OfferedCase{"RtfParagraphs", "text/rtf", "{\\rtf1\\ansi 2\\par 3}", "2\n3", -1},
        OfferedCase{"RtfEndingWithItsParagraph", "text/rtf", "{\\rtf1\\ansi 2 3\\par}", "2 3", -1},
        OfferedCase{"PlainTextWithCrLf", "text/plain", "2 3\r\n5 7\r\n11", "2 3\n5 7\n11", -1},
        OfferedCase{"PlainTextWithCr", "text/plain", "2\r3", "2\n3", -1},
        OfferedCase{"PlainAccentedText", "text/plain", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", -1}),
    CaseName());

TEST_F(PaneClipboard, RtfThatIsNotRtfFallsBackToTheOfferedText)
{
    SetPlainText(QString());
    auto *offered = new QMimeData;
    // Both formats are offered, and the RTF one holds something else. The paste has to go on to
    // the text rather than stop or insert "not rtf".
    offered->setData(QStringLiteral("text/rtf"), QByteArray("not rtf"));
    offered->setText(QStringLiteral("2 3"));
    Clipboard()->setMimeData(offered);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
}

TEST_F(PaneClipboard, NothingToPastePastesNothing)
{
    SetPlainText(QStringLiteral("2 3"));
    // The first paste meets the clipboard emptied by SetUp, the second an offer with neither text
    // nor RTF.
    Key(Qt::Key_V, Qt::ControlModifier);
    Offer(QStringLiteral("image/png"), QByteArray("\x89PNG"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
    // Undo after the two empty pastes must not change the text either.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
}

} // namespace
