#pragma once

#include "pane/widget/RichEdit.h"
#include "tests/support/CaseName.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

// The pane as it sits in the window: 482 by 192, between a control before it and one after it
// in the tab order, with the focus.
class PaneInWindow : public testing::Test {
public:
    void SetUp() override;

    // The content as the user would type it, without the keystrokes: one paragraph a line.
    void SetPlainText(const QString &text);
    void Type(const QString &text);
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Lets the pane count its lines while idle, until all are counted and the scroll bar stops
    // changing.
    void WaitUntilCounted();

    pane::Position Caret() const { return pane_->Selection().caret; }
    // Where the caret shows, in the viewport.
    QRect CaretShown() { return pane_->CaretRectangle(); }
    // The rows of text on screen, counted from 0 at the top: their height, a point in the
    // middle of one, and the place that a click at its left gives.
    qreal RowHeight() const;
    QPoint RowPoint(int row, int x = 1) const;
    pane::Position RowStart(int row) { return pane_->PositionAt(RowPoint(row)); }

    QWidget window_;
    QPushButton *before_ = nullptr;
    TRichEdit *pane_ = nullptr;
    QPushButton *after_ = nullptr;
};

// Readable failures: a text as its characters, a selection as its two ends.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
namespace pane::store {
inline void PrintTo(const Selection &selection, std::ostream *out)
{
    *out << '{' << selection.anchor << ", " << selection.caret << '}';
}
} // namespace pane::store

// "2 3 5 7 11 ... " up to `limit`, each prime followed by a space, as the search lists them.
std::string PrimesUpTo(int limit);
