/*
 * Turns Qt's accessibility events into plain values that tests can compare whole. Record, once set
 * as the sink, appends each text, caret or selection event to the global list through the same
 * small makers that tests use for their expected values, so both sides fill the fields alike. The
 * list grows until a test clears it.
 */
#include "tests/pane/access/ToldEvents.h"

namespace access_tests {

std::vector<Told> told;

// GoogleTest finds this by argument-dependent lookup, so it must stay in Told's namespace.
// Inserted text is cut to 40 characters, with its full size beside it.
void PrintTo(const Told &event, std::ostream *out)
{
    *out << "{event " << int(event.type) << " at " << event.first << ", removed \"" << event.removed.toStdString()
         << "\", inserted \"" << event.inserted.left(40).toStdString() << "\" (" << event.inserted.size()
         << "), to " << event.second << "}";
}

Told Inserted(int at, const QString &text) { return {QAccessible::TextInserted, at, {}, text}; }
Told Removed(int at, const QString &text) { return {QAccessible::TextRemoved, at, text, {}}; }
Told Updated(int at, const QString &removed, const QString &inserted)
{
    return {QAccessible::TextUpdated, at, removed, inserted};
}
Told CaretAt(int at) { return {QAccessible::TextCaretMoved, at, {}, {}}; }
// The caret's end is not kept: from and to are start and end.
Told Selected(int from, int to) { return {QAccessible::TextSelectionChanged, from, {}, {}, to}; }

void Record(QAccessibleEvent *event)
{
    // The type is checked first because it decides which subclass each static_cast may assume.
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto *inserted = static_cast<QAccessibleTextInsertEvent *>(event);
        told.push_back(Inserted(inserted->changePosition(), inserted->textInserted()));
        break;
    }
    case QAccessible::TextRemoved: {
        const auto *removed = static_cast<QAccessibleTextRemoveEvent *>(event);
        told.push_back(Removed(removed->changePosition(), removed->textRemoved()));
        break;
    }
    case QAccessible::TextUpdated: {
        const auto *updated = static_cast<QAccessibleTextUpdateEvent *>(event);
        told.push_back(Updated(updated->changePosition(), updated->textRemoved(), updated->textInserted()));
        break;
    }
    case QAccessible::TextCaretMoved:
        told.push_back(CaretAt(static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition()));
        break;
    case QAccessible::TextSelectionChanged: {
        const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
        told.push_back(Selected(selection->selectionStart(), selection->selectionEnd()));
        break;
    }
    // Other events, such as focus changes, are dropped so that they cannot upset whole-list
    // comparisons.
    default:
        break;
    }
}

} // namespace access_tests
