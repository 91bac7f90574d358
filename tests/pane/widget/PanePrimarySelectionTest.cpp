// X11's primary selection, under a real X server: what the user selects in the pane is offered
// to other programs at once, and the middle button pastes what they offer where it clicks.
#include "tests/pane/widget/PaneWindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PrimarySelection : public PaneInWindow {
protected:
    void SetUp() override
    {
        PaneInWindow::SetUp();
        ASSERT_TRUE(Clipboard()->supportsSelection()) << "this test runs under an X server";
        Clipboard()->clear(QClipboard::Selection);
        Clipboard()->setText(QStringLiteral("clipboard"));
    }
    static QClipboard *Clipboard() { return QGuiApplication::clipboard(); }
    static QString Primary() { return Clipboard()->text(QClipboard::Selection); }
    // A click of the middle button, routed by the window as a real one is.
    void MiddleClick(QPoint inViewport)
    {
        const QPoint inWindow = pane_->viewport()->mapTo(&window_, inViewport);
        QTest::mouseClick(window_.windowHandle(), Qt::MiddleButton, Qt::NoModifier, inWindow);
    }
    void LeftDrag(QPoint from, QPoint to)
    {
        QWindow *window = window_.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, pane_->viewport()->mapTo(&window_, from));
        QTest::mouseMove(window, pane_->viewport()->mapTo(&window_, to));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, pane_->viewport()->mapTo(&window_, to));
    }
};

TEST_F(PrimarySelection, SelectingByKeysOffersTheSelection)
{
    Type(QStringLiteral("2 3 5"));
    Key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Primary(), QStringLiteral("5"));
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Primary(), QStringLiteral("2 3 5"));
    // The clipboard is the user's own business.
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("clipboard"));
}

TEST_F(PrimarySelection, SelectingByMouseOffersTheSelection)
{
    SetPlainText(QStringLiteral("2 3 5 7"));
    LeftDrag(RowPoint(0, 1), RowPoint(0, pane_->viewport()->width() - 2));
    EXPECT_EQ(pane_->SelText(), QStringLiteral("2 3 5 7"));
    EXPECT_EQ(Primary(), QStringLiteral("2 3 5 7"));
}

TEST_F(PrimarySelection, TheMiddleButtonPastesWhereItClicks)
{
    SetPlainText(QStringLiteral("2 3\n5 7"));
    pane_->SetSelection({0, 1});
    // Another program's selection.
    Clipboard()->setText(QStringLiteral("11 "), QClipboard::Selection);
    MiddleClick(RowPoint(1, 1));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3\n11 5 7"));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{7, 7}));
    EXPECT_EQ(Clipboard()->text(), QStringLiteral("clipboard"));
    // One step to undo.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3\n5 7"));
}

TEST_F(PrimarySelection, WhatThePaneSelectedPastesWithTheMiddleButton)
{
    SetPlainText(QStringLiteral("2 3 5 7"));
    pane_->SetSelection({0, 0});
    Key(Qt::Key_Right, Qt::ShiftModifier);
    MiddleClick(RowPoint(0, pane_->viewport()->width() - 2));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5 72"));
}

TEST_F(PrimarySelection, NothingOfferedPastesNothing)
{
    SetPlainText(QStringLiteral("2 3"));
    MiddleClick(RowPoint(0, 1));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
}

} // namespace
