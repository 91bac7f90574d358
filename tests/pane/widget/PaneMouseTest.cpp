// The pane's mouse: the caret placed, words and stretches selected, the wheel, dragging out.
#include "tests/pane/widget/PaneWindowFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Builds mouse and wheel events by hand and sends them to the pane's viewport, in the viewport's
// coordinates. Press, MoveTo and Release are the single steps, and the clicks are made of them.
// DoubleClick and TripleClick leave the button down, so that a test can go on with a drag; it has
// to call Release itself before the next click.
class PaneMouse : public PaneInWindow {
protected:
    QWidget *Viewport() const { return pane_->viewport(); }
    // The point in the middle of the first row at the left of the character at `at`, for a
    // first row of `text`.
    QPoint Before(const QString &text, int at) const
    {
        const QFontMetricsF metrics(pane_->font());
        // The width of the text before the character gives its left edge, and one pixel more puts
        // the point just inside it, so the nearest place is `at`. This holds for a first row that
        // starts at the beginning of `text`.
        return QPoint(int(pane::view::ShownLines::kMargin + metrics.horizontalAdvance(text.left(at)) + 1), RowPoint(0).y());
    }
    // `button` is the one that changed and `held` those down afterwards: left and left for a
    // press, none and left for a move, left and none for a release.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, Viewport()->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(Viewport(), &event);
    }
    void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void DoubleClick(QPoint at)
    {
        Press(at);
        Release(at);
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    }
    // The third press, which Qt tells as a plain one.
    void TripleClick(QPoint at)
    {
        // DoubleClick leaves the button down, so it is released before the third press, which in
        // turn stays down.
        DoubleClick(at);
        Release(at);
        Press(at);
    }
    void MoveTo(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint at) { Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(at, modifiers);
        Release(at);
    }
    void Wheel(int notches)
    {
        const QPoint at = RowPoint(2, 50);
        // Qt counts 120 to a wheel notch and negative away from the start of the text, so a
        // positive `notches` scrolls down.
        QWheelEvent event(at, Viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Viewport(), &event);
    }
};

// The words start at 0, 2, 4, 6, 8, 11 and 14, and the text ends at 16.
const QString kPrimes = QStringLiteral("2 3 5 7 11 13 17");

TEST_F(PaneMouse, AClickPlacesTheCaret)
{
    SetPlainText(kPrimes);
    Click(Before(kPrimes, 9));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{9, 9}));
    // Two pixels from the right edge lies beyond the text, so the caret goes to the row's end.
    Click(QPoint(Viewport()->width() - 2, RowPoint(0).y()));
    EXPECT_EQ(Caret(), kPrimes.size());
    // Below the text, the click falls on the last row.
    Click(QPoint(Viewport()->width() - 2, Viewport()->height() - 2));
    EXPECT_EQ(Caret(), kPrimes.size());
    // Below the text, x still counts: at the left edge the caret goes to the row's start.
    Click(QPoint(1, Viewport()->height() - 2));
    EXPECT_EQ(Caret(), 0);
}

TEST_F(PaneMouse, AClickPastTheEndOfAWrappedRowPutsTheCaretOnThatRow)
{
    QString text;
    for (int word = 0; word < 40; ++word)
        text += QStringLiteral("1234567 ");
    SetPlainText(text);
    const pane::Position secondRow = RowStart(1);
    ASSERT_GT(secondRow, 0);
    Click(QPoint(Viewport()->width() - 2, RowPoint(0).y()));
    // One short of the second row's start, before the space the row wrapped at; secondRow itself
    // would be drawn a row lower.
    EXPECT_EQ(Caret(), secondRow - 1);
    EXPECT_NEAR(CaretShown().center().y(), RowPoint(0).y(), 2);
}

TEST_F(PaneMouse, ADragSelectsAndAShiftClickExtends)
{
    SetPlainText(kPrimes);
    Press(Before(kPrimes, 2));
    MoveTo(Before(kPrimes, 4));
    MoveTo(Before(kPrimes, 6));
    Release(Before(kPrimes, 6));
    // The anchor is where the button went down, the caret where the last move ended.
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{2, 6}));
    EXPECT_EQ(pane_->SelText(), QStringLiteral("3 5 "));

    Click(Before(kPrimes, 11), Qt::ShiftModifier);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{2, 11}));
    // The anchor stays at 2 although the caret passes it, so the selection now runs backwards.
    Click(Before(kPrimes, 0), Qt::ShiftModifier);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{2, 0}));
}

TEST_F(PaneMouse, ADoubleClickSelectsAWordAndADragGoesOnByWords)
{
    SetPlainText(kPrimes);
    DoubleClick(Before(kPrimes, 9));   // within "11"
    EXPECT_EQ(pane_->SelText(), QStringLiteral("11"));
    MoveTo(Before(kPrimes, 12));   // within "13"
    // The selection grows by whole words: "11" is 8..10 and "13" is 11..13, so the pointer at 12
    // gives 8..13.
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{8, 13}));
    MoveTo(Before(kPrimes, 2));   // back past the word first chosen, onto "3"
    // The word first chosen stays selected, so the anchor changes from its start at 8 to its end
    // at 10 once the pointer is before it.
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{10, 2}));
    Release(Before(kPrimes, 2));
    EXPECT_EQ(pane_->SelText(), QStringLiteral("3 5 7 11"));
}

// One double click and the word it must select, at the places where the nearest caret position
// alone wouldn't tell which word was meant.
struct WordClick {
    const char *name;
    int at;   // the click falls nearest this place of kPrimes; -1: past the end of the row
    const char *word;
};

void PrintTo(const WordClick &click, std::ostream *out)
{
    *out << click.name;
}

class DoubleClickOnAWord : public PaneMouse, public testing::WithParamInterface<WordClick> {};

TEST_P(DoubleClickOnAWord, SelectsThatWord)
{
    SetPlainText(kPrimes);
    const int at = GetParam().at;
    DoubleClick(at < 0 ? QPoint(Viewport()->width() - 2, RowPoint(0).y()) : Before(kPrimes, at));
    // Released at another place without a move between, which must not change the selection.
    Release(Before(kPrimes, 0));
    EXPECT_EQ(pane_->SelText(), QString::fromUtf8(GetParam().word));
}

// "2 3 5 7 11 13 17": "11" at 8 and 9.
INSTANTIATE_TEST_SUITE_P(Places, DoubleClickOnAWord,
                         testing::Values(WordClick{"Within", 9, "11"}, WordClick{"OnItsFirstCharactersLeftHalf", 8, "11"},
                                         // The nearest place to a click on its last character's right half.
                                         WordClick{"OnItsLastCharactersRightHalf", 10, "11"},
                                         WordClick{"PastTheEndOfTheRow", -1, "17"}),
                         CaseName());

TEST_F(PaneMouse, ATripleClickSelectsTheRowOnScreenAndADragGoesOnByRows)
{
    QString text;
    for (int word = 0; word < 40; ++word)
        text += QStringLiteral("1234567 ");
    SetPlainText(text);
    // Taken before the clicks, so that the expected selections don't depend on what the clicks do.
    const pane::Position rows[] = {RowStart(0), RowStart(1), RowStart(2), RowStart(3)};
    ASSERT_GT(rows[3], rows[2]);
    TripleClick(RowPoint(1, 30));
    // A row runs up to the next row's start, so the space it wrapped at is selected with it.
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{rows[1], rows[2]}));
    MoveTo(RowPoint(2, 30));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{rows[1], rows[3]}));
    // Above the row first selected, the selection runs back from that row's end.
    MoveTo(RowPoint(0, 30));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{rows[2], rows[0]}));
    Release(RowPoint(0, 30));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{rows[2], rows[0]}));
}

TEST_F(PaneMouse, ATripleClickOnAParagraphsLastRowTakesItsBreak)
{
    SetPlainText(QStringLiteral("2 3 5\n7 11"));
    TripleClick(RowPoint(0, 20));
    // The break belongs to the row, as the space does on a wrapped one; the last row of the text
    // has none to take.
    EXPECT_EQ(pane_->SelText(), QStringLiteral("2 3 5\n"));
    Release(RowPoint(0, 20));
    TripleClick(RowPoint(1, 20));
    EXPECT_EQ(pane_->SelText(), QStringLiteral("7 11"));
}

TEST_F(PaneMouse, AThirdClickElsewhereOrLaterIsAPlainClick)
{
    SetPlainText(kPrimes);
    DoubleClick(Before(kPrimes, 9));
    Release(Before(kPrimes, 9));
    // Soon enough for a triple click but at another place, so it must only set the caret.
    Press(Before(kPrimes, 2));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{2, 2}));
    Release(Before(kPrimes, 2));

    DoubleClick(Before(kPrimes, 9));
    Release(Before(kPrimes, 9));
    // Waits a little longer than the double click interval, so that the next press at the same
    // place is too late to count as the third.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    Click(Before(kPrimes, 9));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{9, 9}));
}

TEST_F(PaneMouse, AClickGivesThePaneTheFocus)
{
    // The focus is first put elsewhere, or the check would pass without the click doing anything.
    after_->setFocus();
    SetPlainText(kPrimes);
    QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, Before(kPrimes, 4));
    EXPECT_TRUE(pane_->hasFocus());
    EXPECT_EQ(Caret(), 4);
}

TEST_F(PaneMouse, TheWheelScrollsAndTheScrollBarFollows)
{
    pane_->SetText(PrimesUpTo(20000));
    WaitUntilCounted();
    QScrollBar *bar = pane_->verticalScrollBar();
    const pane::Position top = RowStart(0);
    Wheel(1);
    // One notch scrolls three rows.
    EXPECT_EQ(bar->value(), 3);
    EXPECT_GT(RowStart(0), top);
    Wheel(-1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(RowStart(0), top);
    // The caret stays where it was.
    EXPECT_EQ(Caret(), 0);
}

TEST_F(PaneMouse, TheWheelDoesNothingWhileTheTextFits)
{
    SetPlainText(kPrimes);
    Wheel(1);
    EXPECT_EQ(pane_->verticalScrollBar()->value(), 0);
    EXPECT_EQ(RowStart(0), 0);
}

TEST_F(PaneMouse, DraggingPastTheBottomScrollsAndSelectsOn)
{
    pane_->SetText(PrimesUpTo(20000));
    WaitUntilCounted();
    QScrollBar *bar = pane_->verticalScrollBar();
    const QPoint below(100, Viewport()->height() + 20);
    Press(RowPoint(0));
    MoveTo(below);
    // No more moves are sent while waiting, so the pane has to go on scrolling by itself while the
    // pointer rests below it. The wait runs the event loop and gives up after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() >= 4; }, 5000));
    Release(below);
    const int stopped = bar->value();
    // Time enough for a scroll that wasn't stopped by the release to show itself.
    QTest::qWait(200);
    EXPECT_EQ(bar->value(), stopped);
    EXPECT_EQ(pane_->Selection().anchor, 0);
    // The selection reaches the bottom row shown.
    const int lastRow = int((Viewport()->height() - pane::view::ShownLines::kMargin) / RowHeight()) - 1;
    EXPECT_GE(Caret(), RowStart(lastRow));
}

TEST_F(PaneMouse, DraggingAboveTheTopScrollsBackAndSelectsOn)
{
    pane_->SetText(PrimesUpTo(20000));
    WaitUntilCounted();
    QScrollBar *bar = pane_->verticalScrollBar();
    // Starts from the end of the list, so that there is text above to scroll back to.
    Key(Qt::Key_End, Qt::ControlModifier);
    const int bottom = bar->value();
    const QPoint above(100, -20);
    Press(RowPoint(3));
    // Read after the press, since which text lies under the fourth row depends on where the view
    // stopped; the drag must then leave it alone.
    const pane::Position anchor = pane_->Selection().anchor;
    MoveTo(above);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() <= bottom - 4; }, 5000));
    Release(above);
    EXPECT_EQ(pane_->Selection().anchor, anchor);
    // Together with the next check this puts the caret on the top row shown, wherever the
    // scrolling came to rest.
    EXPECT_LT(Caret(), RowStart(1));
    EXPECT_GE(Caret(), RowStart(0));
}

} // namespace
