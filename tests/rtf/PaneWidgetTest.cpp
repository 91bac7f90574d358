// The pane as the user meets it in the window: keys, scroll bar, selection.
#include "PaneWindowFixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST_F(PaneInWindow, EnterBreaksTheParagraphAndTabMovesTheFocusOn)
{
    QTest::keyClicks(pane_, QStringLiteral("2 3"));
    QTest::keyClick(pane_, Qt::Key_Return);
    QTest::keyClicks(pane_, QStringLiteral("5"));
    // Tab is sent to the pane itself, which must pass it on as a focus change: the text compared
    // below holds no tab character.
    QTest::keyClick(pane_, Qt::Key_Tab);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3\n5"));
    EXPECT_EQ(pane_->Document().ParagraphCount(), 2);
    EXPECT_TRUE(after_->hasFocus());
}

TEST_F(PaneInWindow, TheScrollBarAlwaysShowsAndServesOnlyWhenTheTextDoesNotFit)
{
    QScrollBar *bar = pane_->verticalScrollBar();
    pane_->SetText("2 3 5 ");
    // Lets pending layout and paint events run before the bar's state is read.
    QApplication::processEvents();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->isEnabled());
    std::string list;
    for (int i = 0; i < 5000; ++i)
        list += "7 ";
    pane_->SetText(list);
    // Waits up to two seconds for the 10000 characters to be laid out, and goes on as soon as the
    // bar is enabled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isEnabled(); }, 2000));
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(PaneInWindow, TheSelectionShowsWithoutTheFocus)
{
    pane_->SetText("2 3 5 7 11 13 ");
    pane_->SetSelection({0, 5});
    after_->setFocus();
    ASSERT_FALSE(pane_->hasFocus());
    const QImage shown = pane_->viewport()->grab().toImage();
    // The Active colour is asked for although the pane has lost the focus: a selection drawn in a
    // different inactive colour would not count.
    const QColor highlight = pane_->palette().color(QPalette::Active, QPalette::Highlight);
    int highlighted = 0;
    for (int x = 0; x < 60; ++x)
        highlighted += shown.pixelColor(x, 10) == highlight;
    // Pixels of the glyphs differ from the highlight colour, so a part of the 60 sampled in row 10
    // is enough.
    EXPECT_GT(highlighted, 10);
}

} // namespace
