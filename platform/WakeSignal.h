#pragma once

#include <functional>
#include <memory>

class QEventLoop;

// The worker's word to the window's event loop that there is something to do (something to
// show, or the work's end): a signal of the system's own (an event descriptor, an event object)
// rather than an event posted into Qt's queue, so that the worker touches nothing of Qt's and
// the hand-over is one that thread checkers see for what it is. Words sent before the loop
// takes them may come as one. Should the system have none to give, Qt's queue carries the word.
class WakeSignal {
public:
    WakeSignal(QEventLoop &loop, std::function<void()> woken);
    ~WakeSignal();
    WakeSignal(const WakeSignal &) = delete;
    WakeSignal &operator=(const WakeSignal &) = delete;

    // From any thread: `woken` runs on the loop's.
    void Send();

    // What the system gives to carry the word (WakeSignalLinux.cpp, WakeSignalWindows.cpp).
    struct System;

private:
    QEventLoop &loop_;
    std::function<void()> woken_;
    std::unique_ptr<System> system_;
};
