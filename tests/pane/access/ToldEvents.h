#pragma once

// What the list pane tells a screen reader, recorded in the terms AT-SPI passes on.
#include <QAccessible>
#include <QString>

#include <ostream>
#include <vector>

namespace access_tests {

// One event the pane told.
struct Told {
    QAccessible::Event type;
    int first = 0;   // where the change is, the caret, or the selection's start
    QString removed;
    QString inserted;
    int second = 0;  // the selection's end
    bool operator==(const Told &) const = default;
};

void PrintTo(const Told &event, std::ostream *out);

Told Inserted(int at, const QString &text);
Told Removed(int at, const QString &text);
Told Updated(int at, const QString &removed, const QString &inserted);
Told CaretAt(int at);
Told Selected(int from, int to);

// What the pane told since the test last cleared it, while Record is its events' sink.
extern std::vector<Told> told;
void Record(QAccessibleEvent *event);

} // namespace access_tests
