// Overwrite mode, which the Insert key turns on and off: what typing replaces, undo, the caret.
#include "tests/pane/widget/PaneWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the mode through real key events. Positions count UTF-16 code units, and each test begins
// with the mode off because SetUp makes a new pane.
class PaneOverwrite : public PaneInWindow {
protected:
    // Flips the mode, never sets it, so a test must keep count of its calls: an odd number leaves
    // overwriting on.
    void ToggleInsert() { Key(Qt::Key_Insert); }
    // One key typing `text`, as a key that types a whole character outside the BMP does.
    void TypeKey(const QString &text) { QTest::sendKeyEvent(QTest::Click, pane_, Qt::Key_unknown, text, Qt::NoModifier); }
    // How much of a box of the viewport is drawn in the text's colour.
    double Ink(QRect box)
    {
        // Only pixels of exactly the text's colour count, so the smoothed edges of a glyph add
        // nothing. The box's coordinates index the image directly, so it must lie inside the
        // viewport.
        const QImage shown = pane_->viewport()->grab().toImage();
        const QColor ink = pane_->palette().color(QPalette::Text);
        int inked = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                inked += shown.pixelColor(x, y) == ink;
        // QRect's right and bottom are inclusive, so the loops visit exactly width × height
        // pixels. The box must not be empty.
        return double(inked) / (box.width() * box.height());
    }
};

TEST_F(PaneOverwrite, TypingAtTheListsStartReplacesItsFirstCharacters)
{
    pane_->SetText("2 3 5 7 ");
    Key(Qt::Key_Home, Qt::ControlModifier);
    ToggleInsert();
    Type(QStringLiteral("99"));
    // The two nines replace "2" and the space after it, which leaves "3 5 7 " behind them.
    EXPECT_EQ(pane_->Text(), QStringLiteral("993 5 7 "));
    EXPECT_EQ(Caret(), 2);
}

struct OverwriteCase {
    const char *name;
    const char16_t *text;
    // Anchor first, then caret.
    pane::store::Selection before;
    const char16_t *typed;   // by one key each
    const char16_t *after;
    pane::Position caret;
};

// Google Test finds this by argument-dependent lookup and names the case in a failure instead of
// dumping the struct's bytes.
void PrintTo(const OverwriteCase &overwrite, std::ostream *out)
{
    *out << overwrite.name;
}

class OverwriteTyping : public PaneOverwrite, public testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTyping, ReplacesWhatFollowsTheCaret)
{
    const OverwriteCase &overwrite = GetParam();
    SetPlainText(QString::fromUtf16(overwrite.text));
    pane_->SetSelection(overwrite.before);
    ToggleInsert();
    // Type sends one event for each QChar and would split a surrogate pair in two.
    TypeKey(QString::fromUtf16(overwrite.typed));
    EXPECT_EQ(pane_->Text(), QString::fromUtf16(overwrite.after));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{overwrite.caret, overwrite.caret}));
}

// In ASelectionIsReplacedWhole, {5, 2} covers "3 5". The x takes its place and the space at 5
// survives: a selection is replaced without also eating the next character. In
// ACombinedCharacterIsReplacedWhole two code units, e and its accent, go for one a. In
// ASurrogatePairTypedReplacesOneCharacter the caret ends at 2, since the typed pair is two units
// long, yet only the a is gone.
const OverwriteCase kOverwriteCases[] = {
    {"OneCharacterForOne", u"2 3 5", {2, 2}, u"7", u"2 7 5", 3},
    {"NeverAParagraphBreak", u"2 3\n5", {3, 3}, u"7", u"2 37\n5", 4},
    {"NeverALineSeparator", u"2 3\u20285", {3, 3}, u"7", u"2 37\u20285", 4},
    {"AtTheEndItInserts", u"2 3", {3, 3}, u"5", u"2 35", 4},
    {"ASelectionIsReplacedWhole", u"2 3 5 7", {5, 2}, u"x", u"2 x 7", 3},
    {"ACombinedCharacterIsReplacedWhole", u"e\u0301x", {0, 0}, u"a", u"ax", 1},
    {"ASurrogatePairIsReplacedWhole", u"\U0001F600x", {0, 0}, u"a", u"ax", 1},
    {"ASurrogatePairTypedReplacesOneCharacter", u"abc", {0, 0}, u"\U0001F600", u"\U0001F600bc", 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, OverwriteTyping, testing::ValuesIn(kOverwriteCases), CaseName());

TEST_F(PaneOverwrite, UndoBringsBackWhatTypingReplacedInOneStep)
{
    SetPlainText(QStringLiteral("2 3 5\n7"));
    pane_->SetSelection({2, 2});
    ToggleInsert();
    // Eight characters meet only three before the break: the first three replace "3 5" and the
    // other five are inserted. One undo has to reverse both kinds of edit.
    Type(QStringLiteral("11 13 17"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 11 13 17\n7"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5\n7"));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{2, 2}));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 11 13 17\n7"));
}

TEST_F(PaneOverwrite, InsertAgainTurnsItOffButShiftInsertPastesAndCtrlInsertCopies)
{
    SetPlainText(QStringLiteral("2 3 5"));
    ToggleInsert();
    Type(QStringLiteral("7"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("7 3 5"));
    ToggleInsert();
    // The caret stands at 1 after the 7, so with the mode off the 1 goes in before the space
    // instead of over it.
    Type(QStringLiteral("1"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("71 3 5"));

    pane_->SetSelection({0, 2});
    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("71"));
    pane_->SetSelection({6, 6});
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("71 3 571"));
    pane_->SetSelection({0, 0});
    Type(QStringLiteral("2"));
    // The 2 lands in front of "71", not over its 7: overwriting is still off after the two chords.
    EXPECT_EQ(pane_->Text(), QStringLiteral("271 3 571"));
}

TEST_F(PaneOverwrite, TheCaretIsABlockOverTheCharacterThatTypingReplaces)
{
    // A bar one pixel wide covers two whole pixels at most.
    constexpr int kBar = 2;
    SetPlainText(QStringLiteral("2 3\n5"));
    pane_->SetSelection({2, 2});
    EXPECT_LE(CaretShown().width(), kBar);
    // Taken before the mode changes, to check that the block starts where the bar stood.
    const int left = CaretShown().left();
    ToggleInsert();
    const QRect block = CaretShown();
    EXPECT_EQ(block.left(), left);
    EXPECT_NEAR(block.width(), QFontMetricsF(pane_->font()).horizontalAdvance(u'3'), 2);
    // A filled block inks most of its box, which a glyph alone does not. The last check measures
    // the same box again with the mode off.
    EXPECT_GT(Ink(block), 0.5);
    // At a paragraph's end nothing is replaced: the caret is a bar there.
    pane_->SetSelection({3, 3});
    EXPECT_LE(CaretShown().width(), kBar);
    pane_->SetSelection({2, 2});
    ToggleInsert();
    EXPECT_LE(CaretShown().width(), kBar);
    // The bar at the character's left, and the character itself.
    EXPECT_LT(Ink(block), 0.5);
}

} // namespace
