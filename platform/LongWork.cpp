#include "platform/LongWork.h"

#include "platform/WakeSignal.h"

#include "base/FreedMemory.h"
#include "base/Invariant.h"
#include "base/Threads.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <new>
#include <utility>

namespace {

using namespace std::chrono_literals;

// How long work may take before the window shows that it is busy.
constexpr auto kBusyAfter = 250ms;
constexpr auto kProgressEvery = 100ms;
constexpr int kProgressSteps = 1000;
// Between the bar and the edges of the menus it sits beside.
constexpr int kBarMargin = 3;

LongWorkListener listener = nullptr;

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// A progress bar as large as it is made, so that the menus it sits beside keep their height.
class FittedBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }
};

// While work runs: keys and clicks wait in the window system's queue until it ends, as in a
// window whose one thread is busy, and then go where they would have gone, shortcuts and all;
// what is handed to a widget directly meanwhile (a drop, a program's own event) goes nowhere.
// A close of the window asks the work to stop, and past a moment the pointer and a bar in the
// window show that it is busy.
class BusyWindow : public QObject {
public:
    BusyWindow(QWidget *window, WorkProgress &progress) : window_(window), progress_(progress)
    {
        qApp->installEventFilter(this);
        showBusy_.setSingleShot(true);
        connect(&showBusy_, &QTimer::timeout, this, &BusyWindow::ShowBusy);
        showBusy_.start(kBusyAfter);
        connect(&update_, &QTimer::timeout, this, &BusyWindow::ShowProgress);
    }

    ~BusyWindow() override
    {
        qApp->removeEventFilter(this);
        if (bar_)
            QApplication::restoreOverrideCursor();
        if (QMenuBar *const menus = MenuBarOf(window_); menus && menus->cornerWidget(Qt::TopRightCorner) == shown_)
            menus->setCornerWidget(nullptr, Qt::TopRightCorner);
        delete shown_;
        if (bar_ && listener)
            listener(window_, false);
    }

    bool CloseWanted() const { return closeWanted_; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Close && object == window_) {
            closeWanted_ = true;
            progress_.Stop();
            event->ignore();
            return true;
        }
        return IsInput(event->type());
    }

private:
    void ShowBusy()
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (QMenuBar *const menus = MenuBarOf(window_)) {
            // Beside the menus, where it hides no text, a little inside their height, which
            // stays as it is.
            shown_ = new QWidget(window_);
            auto *margins = new QHBoxLayout(shown_);
            margins->setContentsMargins(0, kBarMargin, 2 * kBarMargin, kBarMargin);
            bar_ = new FittedBar(shown_);
            bar_->setFixedSize(std::max(menus->width() / 3, 1), std::max(menus->height() - 2 * kBarMargin, 1));
            margins->addWidget(bar_);
            menus->setCornerWidget(shown_, Qt::TopRightCorner);
        } else {
            shown_ = bar_ = new FittedBar(window_);
            const int height = bar_->QProgressBar::sizeHint().height();
            bar_->setGeometry(0, window_->height() - height, window_->width(), height);
        }
        bar_->setTextVisible(false);
        ShowProgress();
        shown_->show();
        shown_->raise();
        update_.start(kProgressEvery);
        if (listener)
            listener(window_, true);
    }

    static QMenuBar *MenuBarOf(QWidget *window)
    {
        const auto *mainWindow = qobject_cast<QMainWindow *>(window);
        return mainWindow ? qobject_cast<QMenuBar *>(mainWindow->menuWidget()) : nullptr;
    }

    void ShowProgress()
    {
        const double done = progress_.Done();
        if (done < 0) {
            bar_->setRange(0, 0);   // no measure of the work: a busy bar
        } else {
            bar_->setRange(0, kProgressSteps);
            bar_->setValue(int(done * kProgressSteps));
        }
    }

    QWidget *window_;
    WorkProgress &progress_;
    QTimer showBusy_;
    QTimer update_;
    QWidget *shown_ = nullptr;   // the bar, or what holds it beside the menus
    QProgressBar *bar_ = nullptr;
    bool closeWanted_ = false;
};


// How many long works run (one, or within it another program's wait that cannot be put off),
// and what waits for them to end; both of the window's thread.
int worksRunning = 0;
std::deque<std::function<void()>> heldActions;

void RunHeldActions()
{
    // One at a time: an action that starts long work holds the rest again until it ends.
    while (worksRunning == 0 && !heldActions.empty()) {
        const std::function<void()> action = std::move(heldActions.front());
        heldActions.pop_front();
        action();
    }
}

// Counts the work as running for as long as it lives; once none runs, what waited runs after
// the handler that started the work has ended, as it would have after a busy window's one
// thread.
class RunningWork {
public:
    RunningWork() { ++worksRunning; }
    ~RunningWork()
    {
        QUORVANE_INVARIANT(worksRunning > 0);
        if (--worksRunning == 0 && !heldActions.empty())
            QTimer::singleShot(0, qApp, RunHeldActions);
    }
    RunningWork(const RunningWork &) = delete;
    RunningWork &operator=(const RunningWork &) = delete;
};

} // namespace

void AfterLongWork(std::function<void()> action)
{
    if (worksRunning > 0)
        heldActions.push_back(std::move(action));
    else
        action();
}

void ListenToLongWork(LongWorkListener newListener)
{
    listener = newListener;
}

void WorkProgress::ShowMeanwhile(std::function<void()> show)
{
    {
        const std::lock_guard lock(shownMutex_);
        shown_ = std::move(show);
    }
    if (wake_)
        wake_();
}

std::function<void()> WorkProgress::TakeShown()
{
    const std::lock_guard lock(shownMutex_);
    return std::exchange(shown_, nullptr);
}

void RunLongWork(QWidget *window, const std::function<void(WorkProgress &)> &work)
{
    const RunningWork running;
    WorkProgress progress;
    std::exception_ptr failure;
    bool closeWanted = false;
    {
        BusyWindow busy(window, progress);
        QEventLoop loop;
        std::atomic<bool> ended{false};
        WakeSignal wake(loop, [&] {
            if (ended.load(std::memory_order_acquire)) {
                loop.quit();
            } else if (const std::function<void()> show = progress.TakeShown()) {
                // Only a view of the work so far: one that cannot be had for memory is gone
                // without a word, and the work goes on.
                try {
                    show();
                } catch (const std::bad_alloc &) {
                }
            }
        });
        progress.WakeWith([&] { wake.Send(); });
        base::Thread worker([&] {
            try {
                work(progress);
            } catch (...) {
                failure = std::current_exception();
            }
            ended.store(true, std::memory_order_release);
            wake.Send();
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        worker.Join();
        closeWanted = busy.CloseWanted();
    }
    // What the work took and let go (pieces of a list's text, a document read) is the system's again.
    base::GiveFreedMemoryBack();
    // A failure is shown before anything closes: nothing the work was doing is lost unseen.
    if (failure)
        std::rethrow_exception(failure);
    if (closeWanted)
        window->close();
}
