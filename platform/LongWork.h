#pragma once

#include <atomic>
#include <functional>
#include <mutex>

class QWidget;

// What long work tells the window, and hears from it.
class WorkProgress {
public:
    // How far the work has come, from 0 to 1; work that never says shows a busy bar.
    void Set(double done) { done_.store(done, std::memory_order_relaxed); }
    double Done() const { return done_.load(std::memory_order_relaxed); }
    // The user closed the window: work that can end early ends.
    bool Stopping() const { return stopping_.load(std::memory_order_relaxed); }
    void Stop() { stopping_.store(true, std::memory_order_relaxed); }

    // Has `show` run on the window's thread soon, while the work goes on: what the work has
    // made so far, shown before it ends. A later request replaces one not yet run, and one not
    // run when the work ends is dropped.
    void ShowMeanwhile(std::function<void()> show);
    // The window's side: the request waiting, if any, and who to wake for the next one.
    std::function<void()> TakeShown();
    void WakeWith(std::function<void()> wake) { wake_ = std::move(wake); }

private:
    std::atomic<double> done_{-1};
    std::atomic<bool> stopping_{false};
    std::mutex shownMutex_;
    std::function<void()> shown_;
    std::function<void()> wake_;   // set before the work starts, then only read
};

// Who hears that long work shows the window busy (busy true), and that the work it showed has
// ended (busy false): screen readers, which cannot see the pointer and the bar.
using LongWorkListener = void (*)(QWidget *window, bool busy);
void ListenToLongWork(LongWorkListener listener);

// Runs `work` on a worker thread while this thread keeps `window` painted and answering screen
// readers, and holds its input until the work ends, as a window busy with one task does: keys
// typed meanwhile take effect afterwards, in order. Past a quarter of a second the busy
// pointer and a progress bar show. Closing the window meanwhile asks the work to stop, and
// closes the window once the work has ended well. Returns when the work has ended;
// an exception it threw is thrown again here, and the window stays open to show it.
// One long work runs at a time: what could start another meanwhile waits (AfterLongWork).
// Only what cannot wait runs within it: another program's request for a copy it must answer.
void RunLongWork(QWidget *window, const std::function<void(WorkProgress &)> &work);

// Runs `action` now, or, while long work runs, once the work and the handler that started it
// have ended, after what arrived before it: a window busy with one task takes what arrives
// meanwhile (a screen reader's press of a button, a program's own timer) afterwards and in
// order, never in the middle of the task. Components run their handlers through this.
void AfterLongWork(std::function<void()> action);
