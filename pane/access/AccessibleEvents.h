#pragma once

#include "pane/access/OffsetWindow.h"
#include "pane/TextPane.h"

#include <QString>

#include <string>
#include <vector>

class QAccessibleEvent;
class QObject;

namespace pane::access {

// Tells a screen reader what changed in the list pane, as Qt's AT-SPI bridge expects it:
// text inserted, removed or replaced (with the text, which the bridge puts in its signal),
// the caret moved, the selection changed. It watches the pane: the edits as they are made, and
// the changes of content and of selection once each operation has ended.
//
// The bridge sends the text of a change whole, so a change is told with at most
// kAccessibleTextLimit characters of it (AccessibleText.h): replacing a list of 500 million
// characters costs megabytes on the bus, not gigabytes. What an edit removed is gone when
// the pane tells, so the text around the selection is kept at each call while a screen reader
// listens: a deletion by the keyboard, a cut, typing over a selection or an undo next to the
// caret is told in its own words; anything else (a new text, a change far from the
// selection) as spaces of its length, as Qt's own text edits do.
//
// It keeps the window of the text that offsets address (OffsetWindow.h), which both its events
// and the answers to a screen reader's requests use, since it tells of the window's moves: a
// move is told as the window's text replaced (as a new content is), then the caret moved; an
// edit as much of it as falls in the window, at its offset there.
class AccessibleEvents : private PaneObserver {
public:
    // The events of `pane`, shown by `widget`.
    AccessibleEvents(QObject *widget, TextPane &pane);
    ~AccessibleEvents() override;
    AccessibleEvents(const AccessibleEvents &) = delete;
    AccessibleEvents &operator=(const AccessibleEvents &) = delete;

    // Where the events go: Qt hands them to a screen reader while one is active. Tests, where
    // none ever is, take them with their own sink (nullptr gives them back to Qt).
    using Sink = void (*)(QAccessibleEvent *);
    static void SetSink(Sink sink);

    const OffsetWindow &Window() const { return window_; }

private:
    void TextReplaced(Position at, Position removed, Position inserted) override;
    void ContentReset() override;
    void PaneChanged(const PaneChange &change) override;

    // What the window saw of an edit.
    struct Edit {
        Position at;         // in the document
        Position removed;
        Position inserted;
        Position offset;     // in the window, as it was then
        bool first;          // the operation's first edit, made on the text kept around the selection
    };

    static bool Listening();
    void TellText(bool windowMoved);
    void TellWindowReplaced();
    void TellSelection(store::Selection selection, bool windowMoved);
    QString RemovedText(const Edit &edit) const;
    QString InsertedText(const Edit &edit) const;
    void Remember(store::Selection selection);

    QObject *widget_;
    TextPane &pane_;
    const store::Document &document_;
    OffsetWindow window_;
    std::vector<Edit> edits_;       // since the last call
    bool edited_ = false;           // since the last call, seen by the window or not
    bool reset_ = false;
    Position toldLength_ = 0;       // of the window at the last call
    store::Selection told_;
    Position nearFrom_ = 0;         // the text around the selection at the last call
    std::u16string near_;
    bool nearKept_ = false;
};

} // namespace pane::access
