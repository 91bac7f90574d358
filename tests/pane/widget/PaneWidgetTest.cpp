// The pane as the user meets it in the window: Enter and Tab, the scroll bar, the selection
// shown, a new content told to screen readers.
#include "platform/Announcement.h"
#include "tests/pane/widget/PaneWindowFixture.h"
#include "tests/support/DocumentChecks.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST_F(PaneInWindow, EnterBreaksTheParagraphAndTabMovesTheFocusOn)
{
    QTest::keyClicks(pane_, QStringLiteral("2 3"));
    QTest::keyClick(pane_, Qt::Key_Return);
    QTest::keyClicks(pane_, QStringLiteral("5"));
    QTest::keyClick(pane_, Qt::Key_Tab);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3\n5"));
    EXPECT_EQ(ParagraphCount(pane_->Document()), 2);
    EXPECT_TRUE(after_->hasFocus());
}

TEST_F(PaneInWindow, TheScrollBarAlwaysShowsAndServesOnlyWhenTheTextDoesNotFit)
{
    QScrollBar *bar = pane_->verticalScrollBar();
    pane_->SetText("2 3 5 ");
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isEnabled());
    std::string list;
    for (int i = 0; i < 5000; ++i)
        list += "7 ";
    pane_->SetText(list);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isEnabled(); }, 2000));
    EXPECT_TRUE(bar->isVisible());
}

std::vector<QString> *announced = nullptr;

TEST_F(PaneInWindow, ANewContentIsAnnouncedOnceItsHandlerHasEnded)
{
    std::vector<QString> told;
    announced = &told;
    SetAnnouncementSink([](QAccessibleEvent *event) {
        announced->push_back(event->accessibleInterface()->text(QAccessible::Name));
    });
    pane_->SetText("2 3 5 ");   // no notice set: nothing to tell
    QApplication::processEvents();
    EXPECT_TRUE(told.empty());
    pane_->SetContentNotice(QString::fromUtf8("La liste est affichée."));
    pane_->SetText("2 3 5 7 ");
    EXPECT_TRUE(told.empty()) << "told before the handler ended";
    QApplication::processEvents();
    EXPECT_EQ(told, std::vector<QString>{QString::fromUtf8("La liste est affichée.")});
    QTest::keyClicks(pane_, QStringLiteral("11"));   // the user's edits are no new content
    QApplication::processEvents();
    EXPECT_EQ(told.size(), 1u);
    SetAnnouncementSink(nullptr);
    announced = nullptr;
}

TEST_F(PaneInWindow, TheSelectionShowsWithoutTheFocus)
{
    pane_->SetText("2 3 5 7 11 13 ");
    pane_->SetSelection({0, 5});
    after_->setFocus();
    ASSERT_FALSE(pane_->hasFocus());
    const QImage shown = pane_->viewport()->grab().toImage();
    const QColor highlight = pane_->palette().color(QPalette::Active, QPalette::Highlight);
    int highlighted = 0;
    for (int x = 0; x < 60; ++x)
        highlighted += shown.pixelColor(x, 10) == highlight;
    EXPECT_GT(highlighted, 10);
}

TEST_F(PaneInWindow, TheScrollBarGreysAgainWhenTheTextFitsOnceMore)
{
    QScrollBar *bar = pane_->verticalScrollBar();
    pane_->SetText(PrimesUpTo(5000));
    ASSERT_TRUE(bar->isEnabled());
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("2 3"));
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_TRUE(bar->isVisible());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(bar->isEnabled());
}

// The primes to a million: 538,468 characters, thousands of rows.
class MillionList : public PaneInWindow {
protected:
    void SetUp() override
    {
        PaneInWindow::SetUp();
        list_ = PrimesUpTo(1000000);
        pane_->SetText(list_);
        bar_ = pane_->verticalScrollBar();
    }
    pane::Position Length() const { return pane::Position(list_.size()); }
    // The place at the end of the bottom row shown.
    pane::Position BottomRight() { return pane_->PositionAt(QPoint(pane_->viewport()->width() - 1, pane_->viewport()->height() - 1)); }
    std::string list_;
    QScrollBar *bar_ = nullptr;
};

TEST_F(MillionList, TheThumbFollowsCtrlEndToTheBottomAndStaysThere)
{
    ASSERT_EQ(list_.size(), 538468u);
    // At once, while the rows above are still being counted.
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(bar_->maximum(), 1000);
    EXPECT_EQ(bar_->value(), bar_->maximum());
    EXPECT_EQ(BottomRight(), Length());
    WaitUntilCounted();
    EXPECT_EQ(bar_->value(), bar_->maximum());
    EXPECT_EQ(BottomRight(), Length());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(bar_->value(), 0);
}

TEST_F(MillionList, TheThumbDraggedShowsThatPartOfTheList)
{
    WaitUntilCounted();
    bar_->setSliderDown(true);
    bar_->setSliderPosition(bar_->maximum());
    bar_->setSliderDown(false);
    EXPECT_EQ(BottomRight(), Length());

    bar_->setSliderDown(true);
    bar_->setSliderPosition(bar_->maximum() / 2);
    bar_->setSliderDown(false);
    // Rows are as long as each other near the middle: the middle row shows the middle.
    const pane::Position middleRow = RowStart(int(pane_->viewport()->height() / RowHeight() / 2));
    EXPECT_NEAR(double(middleRow) / double(Length()), 0.5, 0.01);
    EXPECT_EQ(RowStart(0) == 0 || list_[std::size_t(RowStart(0)) - 1] == ' ', true) << "a row starts after a space";
    // The caret has not moved.
    EXPECT_EQ(Caret(), 0);
}

TEST_F(MillionList, AfterEditsTheRowsCountAsInTheSameTextSetAnew)
{
    WaitUntilCounted();
    // Typing in the middle, then at the end before the rows after the first edit are counted
    // again.
    const pane::Position middle = Length() / 2;
    pane_->SetSelection({middle, middle});
    Type(QStringLiteral("1234567890 2 3 5 7 "));
    Key(Qt::Key_End, Qt::ControlModifier);
    Type(QStringLiteral("999983 "));
    WaitUntilCounted();
    const int edited = bar_->maximum();
    EXPECT_EQ(bar_->value(), edited);

    pane_->SetText(pane_->Text().toStdString());
    WaitUntilCounted();
    EXPECT_EQ(bar_->maximum(), edited);
}

} // namespace
