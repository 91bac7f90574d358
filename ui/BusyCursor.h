#pragma once

#include <QApplication>

// Shows the busy pointer for as long as it lives: the window answers nothing while a
// search or a verdict runs, and the user should see why.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
