// The pane's keys as the user presses them: moving the caret, selecting, editing.
#include "pane/rtf/RtfReader.h"
#include "tests/pane/widget/PaneWindowFixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the pane with simulated key presses and checks the caret, selection, text, scroll bar and
// focus that result. Tables of cases feed the parameterized tests: a case sets a text and a
// selection, sends a key or typed characters, and is compared with what the pane then holds.
// Separate tests cover what depends on the layout, such as wrapped rows and pages, and ask the
// fixture where rows start rather than assume a font. Positions count UTF-16 units from 0, a
// paragraph break taking one, and a selection is written anchor first, caret second.
struct KeyCase {
    const char *name;
    const char *text;
    // Direction matters: {4, 1} covers the same characters as {1, 4} but has its caret at the
    // front.
    pane::store::Selection before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    pane::store::Selection after;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of KeyCase. With it a failure prints the case's name instead of the struct's bytes.
void PrintTo(const KeyCase &keyCase, std::ostream *out)
{
    *out << keyCase.name;
}

class CaretKey : public PaneInWindow, public testing::WithParamInterface<KeyCase> {};

// One key from a known selection. The text is compared as well, because a caret key that edits
// would otherwise pass on its selection alone.
TEST_P(CaretKey, MovesOrSelects)
{
    const KeyCase &key = GetParam();
    SetPlainText(QString::fromUtf8(key.text));
    // Set after the text, since the positions refer to it.
    pane_->SetSelection(key.before);
    Key(key.key, key.modifiers);
    EXPECT_EQ(pane_->Selection(), key.after);
    EXPECT_EQ(pane_->Text(), QString::fromUtf8(key.text));
}

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Two paragraphs: "2 3 5" at 0..5, its break at 5, "7 11 13" at 6..13.
constexpr const char *kTwoParagraphs = "2 3 5\n7 11 13";

// Without Shift both numbers of the result are equal; with Shift the anchor stays and the caret
// alone moves. Right and Left on a selection collapse it to its later or earlier end, whatever its
// direction: {4, 1} gives 4, {1, 4} gives 1. An "e" with a combining accent and a surrogate pair
// are two units each, so one key crosses both units. In "2 3 5\n2 3 5 7" the second line starts at
// 6, so Down from column 3 lands on 6 + 3 = 9.
const KeyCase kCaretKeys[] = {
    {"RightGoesOneCharacter", kTwoParagraphs, {0, 0}, Qt::Key_Right, kNone, {1, 1}},
    {"RightCrossesTheParagraphBreak", kTwoParagraphs, {5, 5}, Qt::Key_Right, kNone, {6, 6}},
    {"RightStopsAtTheEnd", kTwoParagraphs, {13, 13}, Qt::Key_Right, kNone, {13, 13}},
    {"LeftStopsAtTheStart", kTwoParagraphs, {0, 0}, Qt::Key_Left, kNone, {0, 0}},
    {"LeftCrossesTheParagraphBreak", kTwoParagraphs, {6, 6}, Qt::Key_Left, kNone, {5, 5}},
    {"RightLeavesASelectionAtItsEnd", kTwoParagraphs, {4, 1}, Qt::Key_Right, kNone, {4, 4}},
    {"LeftLeavesASelectionAtItsStart", kTwoParagraphs, {1, 4}, Qt::Key_Left, kNone, {1, 1}},
    {"RightOverACombinedCharacter", "e\xCC\x81t\xC3\xA9", {0, 0}, Qt::Key_Right, kNone, {2, 2}},
    {"LeftOverASurrogatePair", "a\xF0\x9F\x98\x80", {3, 3}, Qt::Key_Left, kNone, {1, 1}},
    {"CtrlRightToTheNextWord", kTwoParagraphs, {0, 0}, Qt::Key_Right, kCtrl, {2, 2}},
    {"CtrlRightToTheNextParagraphsWord", kTwoParagraphs, {4, 4}, Qt::Key_Right, kCtrl, {6, 6}},
    {"CtrlRightFromTheLastWordToTheEnd", kTwoParagraphs, {11, 11}, Qt::Key_Right, kCtrl, {13, 13}},
    {"CtrlLeftToThisWordsStart", kTwoParagraphs, {9, 9}, Qt::Key_Left, kCtrl, {8, 8}},
    {"CtrlLeftToThePreviousWord", kTwoParagraphs, {8, 8}, Qt::Key_Left, kCtrl, {6, 6}},
    {"CtrlLeftToThePreviousParagraphsWord", kTwoParagraphs, {6, 6}, Qt::Key_Left, kCtrl, {4, 4}},
    {"HomeToTheParagraphStart", kTwoParagraphs, {9, 9}, Qt::Key_Home, kNone, {6, 6}},
    {"EndBeforeTheParagraphBreak", kTwoParagraphs, {2, 2}, Qt::Key_End, kNone, {5, 5}},
    {"EndOfTheLastParagraph", kTwoParagraphs, {6, 6}, Qt::Key_End, kNone, {13, 13}},
    {"CtrlHome", kTwoParagraphs, {9, 9}, Qt::Key_Home, kCtrl, {0, 0}},
    {"CtrlEnd", kTwoParagraphs, {2, 2}, Qt::Key_End, kCtrl, {13, 13}},
    // The same prefix in both paragraphs puts the same place under the caret's x.
    {"DownKeepsTheColumn", "2 3 5\n2 3 5 7", {3, 3}, Qt::Key_Down, kNone, {9, 9}},
    {"UpKeepsTheColumn", "2 3 5\n2 3 5 7", {9, 9}, Qt::Key_Up, kNone, {3, 3}},
    {"DownToAShorterLinesEnd", "2 3 5 7\n11", {6, 6}, Qt::Key_Down, kNone, {10, 10}},
    {"ShiftRightSelects", kTwoParagraphs, {0, 0}, Qt::Key_Right, kShift, {0, 1}},
    {"ShiftLeftShrinksTheSelection", kTwoParagraphs, {0, 3}, Qt::Key_Left, kShift, {0, 2}},
    {"ShiftCtrlRightSelectsAWord", kTwoParagraphs, {6, 6}, Qt::Key_Right, kCtrlShift, {6, 8}},
    {"ShiftCtrlLeftSelectsBack", kTwoParagraphs, {13, 13}, Qt::Key_Left, kCtrlShift, {13, 11}},
    {"ShiftHome", kTwoParagraphs, {9, 9}, Qt::Key_Home, kShift, {9, 6}},
    {"ShiftEnd", kTwoParagraphs, {1, 1}, Qt::Key_End, kShift, {1, 5}},
    {"ShiftCtrlHome", kTwoParagraphs, {9, 9}, Qt::Key_Home, kCtrlShift, {9, 0}},
    {"ShiftCtrlEnd", kTwoParagraphs, {2, 2}, Qt::Key_End, kCtrlShift, {2, 13}},
    {"ShiftDown", "2 3 5\n2 3 5 7", {3, 3}, Qt::Key_Down, kShift, {3, 9}},
    {"ShiftUpFromASelection", "2 3 5\n2 3 5 7", {1, 9}, Qt::Key_Up, kShift, {1, 3}},
    // On the last (first) line, Shift+Down (Shift+Up) selects to the text's end (start), as a
    // rich edit does; without Shift the caret stays.
    {"ShiftDownOnTheOnlyLineSelectsToTheEnd", "2 3 5 7", {2, 2}, Qt::Key_Down, kShift, {2, 7}},
    {"ShiftDownOnTheLastLineSelectsToTheEnd", kTwoParagraphs, {7, 7}, Qt::Key_Down, kShift, {7, 13}},
    {"ShiftUpOnTheFirstLineSelectsToTheStart", kTwoParagraphs, {3, 3}, Qt::Key_Up, kShift, {3, 0}},
    {"DownOnTheLastLineStays", kTwoParagraphs, {7, 7}, Qt::Key_Down, kNone, {7, 7}},
    {"CtrlASelectsAll", kTwoParagraphs, {4, 4}, Qt::Key_A, kCtrl, {0, 13}},
};

// Makes a test of its own from each row, so one failing key does not hide the others.
INSTANTIATE_TEST_SUITE_P(Keys, CaretKey, testing::ValuesIn(kCaretKeys),
                         CaseName());

// The lines start at 0, 11 and 14. From 8, Down is cut short at 13, the end of "13"; the next Down
// reaches 14 + 8 = 22, which works only if the pane remembers the x it started from and not the x
// of the short line. Two Ups retrace the way to 8.
TEST_F(PaneInWindow, UpAndDownKeepTheCaretsXAcrossAShorterLine)
{
    // The middle paragraph is too short for the caret's column: the caret passes it at its
    // end and comes back to its column below.
    SetPlainText(QStringLiteral("2 3 5 7 11\n13\n2 3 5 7 11"));
    pane_->SetSelection({8, 8});
    Key(Qt::Key_Down);
    EXPECT_EQ(Caret(), 13);
    Key(Qt::Key_Down);
    EXPECT_EQ(Caret(), 14 + 8);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(Caret(), 8);
}

// A paragraph of equal words, wrapped over several rows of the pane.
class WrappedParagraph : public PaneInWindow {
protected:
    // Builds 60 words of 8 characters, the space included, then a second paragraph, so that the
    // wrapped paragraph's last row has a row below it.
    void SetUp() override
    {
        PaneInWindow::SetUp();
        QString text;
        for (int word = 0; word < 60; ++word)
            text += QStringLiteral("1234567 ");
        text += QStringLiteral("\nfin");
        SetPlainText(text);
        // The break's position, 480, just after the last word's trailing space.
        paragraphEnd_ = 60 * 8;
    }
    pane::Position paragraphEnd_ = 0;
};

// A wrapped row's end and the next row's start lie side by side in the text, so the caret's top is
// checked along with its position to show which row it is drawn on.
TEST_F(WrappedParagraph, HomeAndEndKeepToTheRowOnScreen)
{
    const pane::Position rowStart = RowStart(1);
    const pane::Position nextRowStart = RowStart(2);
    ASSERT_GT(rowStart, 0);
    // A word and its space take 8, so this row holds more than one word, and its end is not the
    // end of the word the caret starts in.
    ASSERT_GT(nextRowStart, rowStart + 8);
    pane_->SetSelection({rowStart + 3, rowStart + 3});
    const int row = CaretShown().top();

    Key(Qt::Key_End);
    // After the row's last word, before the space it wrapped at: still on this row.
    EXPECT_EQ(Caret(), nextRowStart - 1);
    EXPECT_EQ(CaretShown().top(), row);
    // A second End must not run on to the next row's end.
    Key(Qt::Key_End);
    EXPECT_EQ(Caret(), nextRowStart - 1);

    Key(Qt::Key_Home);
    EXPECT_EQ(Caret(), rowStart);
    EXPECT_EQ(CaretShown().top(), row);
    Key(Qt::Key_Home);
    EXPECT_EQ(Caret(), rowStart);

    // The caret is already at the row's start, so Shift+Home leaves the selection empty with its
    // anchor there; Shift+End then extends it from that anchor.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{rowStart, nextRowStart - 1}));
}

// Here End goes past the trailing space, to 480, unlike on a row that wraps, where it stops before
// the space. Right then crosses the break to "fin", which shows as a lower caret.
TEST_F(WrappedParagraph, EndOfTheParagraphsLastRowIsBeforeItsBreak)
{
    pane_->SetSelection({paragraphEnd_ - 5, paragraphEnd_ - 5});
    Key(Qt::Key_End);
    EXPECT_EQ(Caret(), paragraphEnd_);
    const int row = CaretShown().top();
    Key(Qt::Key_Right);
    EXPECT_GT(CaretShown().top(), row);
}

TEST_F(PaneInWindow, DownFromARowsEndToAShorterRowStaysOnThatRow)
{
    // The second row holds one short word: the next word fits a row alone but not after it.
    const QFontMetricsF metrics(pane_->font());
    // The margin is taken off on both sides, leaving the width a row has for text.
    const qreal width = pane_->viewport()->width() - 2 * pane::view::ShownLines::kMargin;
    // Rounded down, so the word still fits a row by itself.
    const QString longWord(int(width / metrics.horizontalAdvance(u'1')), u'1');
    SetPlainText(QStringLiteral("2 3 5 7 11 13 17 19 23 29\n1234567 ") + longWord);
    const pane::Position shortRow = RowStart(1);
    // The first line has 25 characters and a break, so the second starts at 26. This also shows
    // that the first line did not wrap.
    ASSERT_EQ(shortRow, 26);
    // 26 plus the 8 characters of "1234567 " is 34, where the long word must start for the second
    // row to be the short one.
    ASSERT_EQ(RowStart(2), shortRow + 8) << "the long word starts the third row";
    pane_->SetSelection({0, 0});
    // End puts the caret's x beyond the short word, so Down has to settle for that row's end.
    Key(Qt::Key_End);
    Key(Qt::Key_Down);
    // After the short word, before the space it wrapped at: still on the second row.
    EXPECT_EQ(Caret(), shortRow + 7);
    EXPECT_NEAR(CaretShown().center().y(), RowPoint(1).y(), 2);
    // A further Down must reach the third row, one below the row the caret is drawn on.
    Key(Qt::Key_Down);
    EXPECT_NEAR(CaretShown().center().y(), RowPoint(2).y(), 2);
}

TEST_F(PaneInWindow, TheCaretAfterAFinalParagraphBreakIsOnTheNewEmptyLine)
{
    Type(QStringLiteral("2 3 5"));
    // Kept whole, so that Backspace can be shown to bring back the exact caret rectangle and not
    // just its row.
    const QRect onFirstLine = CaretShown();
    Key(Qt::Key_Return);
    EXPECT_EQ(CaretShown().left(), int(pane::view::ShownLines::kMargin));
    EXPECT_GT(CaretShown().top(), onFirstLine.top());
    Key(Qt::Key_Backspace);
    EXPECT_EQ(CaretShown(), onFirstLine);
}

// A bulleted list from a file: Backspace at an item's start takes its bullet away before it
// joins the item to the one above, each an undo step; Enter starts a bulleted item.
TEST_F(PaneInWindow, BackspaceAtABulletTakesTheBulletFirst)
{
    pane_->SetDocument(*pane::rtf::ReadRtf("{\\rtf1{\\pntext\\bullet\\tab}un\\par{\\pntext\\bullet\\tab}deux}"));
    // Collects the bullet of each paragraph in order, with 0 for none. ParagraphEnd gives the
    // break's position, so one more is the next paragraph's start; the test is <= so that an empty
    // last paragraph, which starts at Length(), is counted too.
    const auto bullets = [&] {
        std::vector<char16_t> found;
        for (pane::Position at = 0; at <= pane_->Document().Length(); at = pane_->Document().ParagraphEnd(at) + 1)
            found.push_back(pane_->Document().ParagraphFormatAt(at).bullet);
        return found;
    };
    // "un" takes 0..2 and its break is at 2, so 3 is the start of "deux".
    pane_->SetSelection({3, 3});
    Key(Qt::Key_Backspace);
    EXPECT_EQ(pane_->Text(), QStringLiteral("un\ndeux"));
    EXPECT_EQ(bullets(), (std::vector<char16_t>{u'\u2022', 0}));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(pane_->Text(), QStringLiteral("undeux"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    // The first undo splits the paragraphs again and must bring "deux" back without a bullet; the
    // second undo gives the bullet back.
    EXPECT_EQ(bullets(), (std::vector<char16_t>{u'\u2022', 0}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(bullets(), (std::vector<char16_t>{u'\u2022', u'\u2022'}));

    // Enter at the end of "un" makes an empty item between the two, hence three bullets.
    pane_->SetSelection({2, 2});
    Key(Qt::Key_Return);
    EXPECT_EQ(bullets(), (std::vector<char16_t>{u'\u2022', u'\u2022', u'\u2022'}));
}

// A list longer than many pages, and the scroll bar that shows where the view is.
class LongList : public PaneInWindow {
protected:
    void SetUp() override
    {
        PaneInWindow::SetUp();
        list_ = PrimesUpTo(50000);
        pane_->SetText(list_);
        bar_ = pane_->verticalScrollBar();
        // Rows are counted after the text is set, so the scroll bar's range may still change until
        // this returns, and the tests compare its exact values.
        WaitUntilCounted();
    }
    // The bytes of the list serve as positions because it is plain ASCII, one unit a byte.
    pane::Position Length() const { return pane::Position(list_.size()); }
    std::string list_;
    QScrollBar *bar_ = nullptr;
};

TEST_F(LongList, PageDownAndUpScrollAPageWithTheCaretOnItsRow)
{
    // RowStart counts rows from the top of the view, not of the text, so RowStart(2) is another
    // position once the view has scrolled.
    pane_->SetSelection({RowStart(2), RowStart(2)});
    const QRect caret = CaretShown();
    const pane::Position start = Caret();
    Key(Qt::Key_PageDown);
    const int scrolled = bar_->value();
    EXPECT_GE(scrolled, 5);
    // The same rectangle on screen, though the caret is a page further in the text.
    EXPECT_EQ(CaretShown(), caret);
    EXPECT_EQ(Caret(), RowStart(2));
    Key(Qt::Key_PageDown);
    EXPECT_EQ(bar_->value(), 2 * scrolled);
    EXPECT_EQ(CaretShown().top(), caret.top());

    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageUp);
    EXPECT_EQ(bar_->value(), 0);
    EXPECT_EQ(Caret(), start);
}

TEST_F(LongList, ShiftPageDownSelectsAPage)
{
    Key(Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(pane_->Selection().anchor, 0);
    EXPECT_EQ(pane_->Selection().caret, RowStart(0));
    // Needed because the check before it would also hold if the key did nothing: the caret and
    // RowStart(0) would both be 0.
    EXPECT_GT(pane_->Selection().caret, 200);
}

// The view is at the top and cannot scroll, so the caret itself moves, from the fourth row to the
// first.
TEST_F(LongList, PageUpAtTheTopGoesToTheFirstRow)
{
    pane_->SetSelection({RowStart(3), RowStart(3)});
    Key(Qt::Key_PageUp);
    EXPECT_EQ(bar_->value(), 0);
    EXPECT_EQ(Caret(), 0);
}

TEST_F(LongList, CtrlEndAndCtrlHomeGoToTheEndsWithTheView)
{
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Caret(), Length());
    const QRect caret = CaretShown();
    ASSERT_FALSE(caret.isNull());
    EXPECT_LE(caret.bottom(), pane_->viewport()->height());
    EXPECT_EQ(bar_->value(), bar_->maximum());

    // A paragraph break typed there shows its new empty row.
    Key(Qt::Key_Return);
    EXPECT_EQ(bar_->value(), bar_->maximum());
    EXPECT_EQ(CaretShown().left(), int(pane::view::ShownLines::kMargin));
    // Asks from the screen side: the point where the caret is drawn must map back to the place
    // after the new break, not to the end of the row above.
    EXPECT_EQ(pane_->PositionAt(CaretShown().center()), Length() + 1);
    EXPECT_LE(CaretShown().bottom(), pane_->viewport()->height());
    // Takes the break out again, so that Length() is once more the text's end for the selection
    // checked below.
    Key(Qt::Key_Backspace);

    Key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{Length(), 0}));
    EXPECT_EQ(bar_->value(), 0);
    EXPECT_EQ(RowStart(0), 0);
}

// A row for ChangesTheText: a key, or typed characters, applied to a selection in a text. Rows
// that type leave the key as Key_unknown, which is not sent.
struct EditCase {
    const char *name;
    const char *text;
    pane::store::Selection before;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *typed;   // text typed instead of the key, when set
    const char *after;
    // One number is enough, as the selection is expected to be empty after the edit, even where
    // the key did nothing.
    pane::Position caret;
};

void PrintTo(const EditCase &edit, std::ostream *out)
{
    *out << edit.name;
}

class EditKey : public PaneInWindow, public testing::WithParamInterface<EditCase> {};

TEST_P(EditKey, ChangesTheText)
{
    const EditCase &edit = GetParam();
    SetPlainText(QString::fromUtf8(edit.text));
    pane_->SetSelection(edit.before);
    if (edit.typed)
        Type(QString::fromUtf8(edit.typed));
    else
        Key(edit.key, edit.modifiers);
    EXPECT_EQ(pane_->Text(), QString::fromUtf8(edit.after));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{edit.caret, edit.caret}));
}

// "2 3 5 7": the words at 0, 2, 4 and 6.
constexpr const char *kWords = "2 3 5 7";

// Backspace and Delete differ on a combined character: Backspace at 2 in "e" plus accent removes
// the accent and leaves "e", while Delete at 0 removes both units. With Ctrl a word goes together
// with the space after it: from 6, Ctrl+Backspace removes 4..6, "5 ", leaving "2 3 7" and the
// caret at 4. A selection takes precedence over the word: {3, 5} loses just " 5".
const EditCase kEditKeys[] = {
    {"BackspaceTakesTheCharacterBefore", kWords, {3, 3}, Qt::Key_Backspace, kNone, nullptr, "2  5 7", 2},
    {"BackspaceAtTheStartDoesNothing", kWords, {0, 0}, Qt::Key_Backspace, kNone, nullptr, kWords, 0},
    {"ShiftBackspaceIsBackspace", kWords, {3, 3}, Qt::Key_Backspace, kShift, nullptr, "2  5 7", 2},
    {"BackspaceJoinsParagraphs", "2 3\n5", {4, 4}, Qt::Key_Backspace, kNone, nullptr, "2 35", 3},
    {"BackspaceTakesASurrogatePairWhole", "a\xF0\x9F\x98\x80", {3, 3}, Qt::Key_Backspace, kNone, nullptr, "a", 1},
    {"BackspaceTakesACombiningMarkAlone", "e\xCC\x81", {2, 2}, Qt::Key_Backspace, kNone, nullptr, "e", 1},
    {"BackspaceTakesTheSelection", kWords, {1, 5}, Qt::Key_Backspace, kNone, nullptr, "2 7", 1},
    {"DeleteTakesTheCharacterAfter", kWords, {0, 0}, Qt::Key_Delete, kNone, nullptr, " 3 5 7", 0},
    {"DeleteAtTheEndDoesNothing", kWords, {7, 7}, Qt::Key_Delete, kNone, nullptr, kWords, 7},
    {"DeleteTakesACombinedCharacterWhole", "e\xCC\x81x", {0, 0}, Qt::Key_Delete, kNone, nullptr, "x", 0},
    {"DeleteTakesTheSelection", kWords, {5, 1}, Qt::Key_Delete, kNone, nullptr, "2 7", 1},
    {"CtrlBackspaceTakesTheWordBefore", kWords, {6, 6}, Qt::Key_Backspace, kCtrl, nullptr, "2 3 7", 4},
    {"CtrlBackspaceAtTheEnd", kWords, {7, 7}, Qt::Key_Backspace, kCtrl, nullptr, "2 3 5 ", 6},
    {"CtrlBackspaceWithinAWord", "2 357", {4, 4}, Qt::Key_Backspace, kCtrl, nullptr, "2 7", 2},
    {"CtrlBackspaceTakesTheSelectionOnly", kWords, {3, 5}, Qt::Key_Backspace, kCtrl, nullptr, "2 3 7", 3},
    {"CtrlDeleteTakesTheWordAfter", kWords, {2, 2}, Qt::Key_Delete, kCtrl, nullptr, "2 5 7", 2},
    {"CtrlDeleteFromTheLastWord", kWords, {6, 6}, Qt::Key_Delete, kCtrl, nullptr, "2 3 5 ", 6},
    {"EnterBreaksTheParagraph", kWords, {3, 3}, Qt::Key_Return, kNone, nullptr, "2 3\n 5 7", 4},
    {"KeypadEnterBreaksTheParagraph", kWords, {3, 3}, Qt::Key_Enter, Qt::KeypadModifier, nullptr, "2 3\n 5 7", 4},
    {"EnterReplacesTheSelection", kWords, {1, 6}, Qt::Key_Return, kNone, nullptr, "2\n7", 2},
    {"TypingInserts", kWords, {2, 2}, Qt::Key_unknown, kNone, "11 ", "2 11 3 5 7", 5},
    {"TypingReplacesTheSelection", kWords, {2, 5}, Qt::Key_unknown, kNone, "x", "2 x 7", 3},
    {"TypingReplacesABackwardSelection", kWords, {5, 2}, Qt::Key_unknown, kNone, "\xC3\xA9", "2 \xC3\xA9 7", 3},
    {"TypingIntoAnEmptyPane", "", {0, 0}, Qt::Key_unknown, kNone, "13", "13", 2},
};

INSTANTIATE_TEST_SUITE_P(Keys, EditKey, testing::ValuesIn(kEditKeys),
                         CaseName());

TEST_F(PaneInWindow, TabMovesTheFocusOnAndShiftTabBack)
{
    Type(QStringLiteral("2 3"));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(after_->hasFocus());
    // Tab has moved the focus away, so the pane must have it again for the way back to start
    // there.
    pane_->setFocus();
    // Qt delivers Shift+Tab as Key_Backtab with Shift held.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before_->hasFocus());
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
}

TEST_F(PaneInWindow, CtrlTabTypesATabWhereTabMovesTheFocus)
{
    Type(QStringLiteral("2 3"));
    Key(Qt::Key_Tab, kCtrl);
    // Typed after the tab to show that the pane still receives keys and that the caret stands
    // behind the tab.
    Type(QStringLiteral("5"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3\t5"));
    EXPECT_TRUE(pane_->hasFocus());
}

// The strings are UTF-16 with escapes, so that invisible characters can be read in the table. They
// end at the first zero unit, so U+0000 cannot be a case.
struct TypedCase {
    const char *name;
    const char16_t *typed;   // a key a character
    const char16_t *text;    // the pane's text afterwards
};

void PrintTo(const TypedCase &typed, std::ostream *out)
{
    *out << typed.name;
}

class TypedCharacters : public PaneInWindow, public testing::WithParamInterface<TypedCase> {};

// Starts from the fixture's pane without setting a text, so what the pane holds afterwards is what
// it accepted.
TEST_P(TypedCharacters, AreTakenOrRefused)
{
    Type(QString::fromUtf16(GetParam().typed));
    EXPECT_EQ(pane_->Text(), QString::fromUtf16(GetParam().text));
}

// Format characters are invisible but part of the text; control characters are not text.
const TypedCase kTypedCharacters[] = {
    {"ZeroWidthNonJoinerInAPersianWord", u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
     u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
    {"ZeroWidthJoinerInAnEmojiSequence", u"\U0001F469\u200D\U0001F4BB", u"\U0001F469\u200D\U0001F4BB"},
    {"ZeroWidthSpace", u"a\u200Bb", u"a\u200Bb"},
    {"DirectionMarks", u"a\u200Eb\u200Fc\u061Cd", u"a\u200Eb\u200Fc\u061Cd"},
    {"EmbeddingsAndOverrides", u"\u202Aa\u202B\u202Cb\u202D\u202E", u"\u202Aa\u202B\u202Cb\u202D\u202E"},
    {"Isolates", u"\u2066a\u2067b\u2068c\u2069", u"\u2066a\u2067b\u2068c\u2069"},
    {"WordJoinerAndInvisibleOperators", u"a\u2060b\u2061c\u2062d\u2063e\u2064", u"a\u2060b\u2061c\u2062d\u2063e\u2064"},
    {"ZeroWidthNoBreakSpace", u"a\uFEFFb", u"a\uFEFFb"},
    {"SoftHyphen", u"a\u00ADb", u"a\u00ADb"},
    {"ControlCharactersAreRefused", u"a\u0001\u001B\u007F\u0085\u009Fb", u"ab"},
};

INSTANTIATE_TEST_SUITE_P(Keys, TypedCharacters, testing::ValuesIn(kTypedCharacters), CaseName());

TEST_F(PaneInWindow, CtrlAltAndMetaCombinationsTypeNothingButAltGrTypes)
{
    Type(QStringLiteral("2"));
    // The explicit conversions give the braced list a single type, without which the loop would
    // not compile.
    for (const Qt::KeyboardModifiers modifiers : {kCtrl, Qt::KeyboardModifiers(Qt::AltModifier), Qt::KeyboardModifiers(Qt::MetaModifier)})
        Key(Qt::Key_B, modifiers);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2"));
    // AltGr, which Windows reports as Ctrl+Alt, types.
    QTest::keyClick(pane_, '@', kCtrl | Qt::AltModifier);
    // The character arrives although Ctrl is held, so a test for Ctrl alone cannot decide whether
    // a key types.
    EXPECT_EQ(pane_->Text(), QStringLiteral("2@"));
}

} // namespace
