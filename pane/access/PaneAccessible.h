#pragma once

#include "pane/access/AccessibleText.h"
#include "pane/access/OffsetWindow.h"
#include "pane/TextPane.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace pane::access {

// The list pane as a screen reader and the AT-SPI tests meet it: an editable multi-line text
// named by the window ("Liste des nombres premiers"), with its text by ranges and by units,
// its caret and selection, the place of each character shown, its formatting, and edits
// that the user can undo. Sizes are those of AccessibleText.h; offsets count in `window`, which
// the pane's events keep around the caret (OffsetWindow.h).
class PaneAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    // For the pane's widget, showing `pane` in `viewport`.
    PaneAccessible(QWidget *widget, TextPane &pane, QWidget *viewport, const OffsetWindow &window);

    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString &text) override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    TextPane &Pane() const { return pane_; }
    TextRange UnitAt(Position at, QAccessible::TextBoundaryType boundary) const;
    TextRange LineAt(Position at) const;
    // Answers with the text of the part of `range` in the window, and its offsets.
    QString Answer(TextRange range, int *startOffset, int *endOffset) const;

    TextPane &pane_;
    QWidget *viewport_;
    const OffsetWindow &window_;
};

} // namespace pane::access
