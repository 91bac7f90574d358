// Long work runs on a worker while the window keeps answering: nothing shows for a short task;
// past a quarter second the busy pointer and the work's progress show; keys handed to a widget
// meanwhile go nowhere (those from the window system wait for the work, as the end-to-end
// tests show); what the work asks to show meanwhile shows on the window's thread while it runs,
// and what it asks too late never shows; a close asks the work to stop and closes the window after it; a failure comes
// back to the caller. One work runs at a time: a button or a menu item pressed meanwhile (by a
// timer of the program's, by a screen reader's action) takes effect after the work and the
// handler that started it, in order.
#include "platform/Button.h"
#include "platform/Exception.h"
#include "platform/LongWork.h"
#include "platform/Menu.h"

#include "tests/platform/PlatformTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class LongWork : public ::testing::Test {
protected:
    void SetUp() override
    {
        field = new QLineEdit(&window);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    // Runs `check` on this thread `after` the work began.
    static void At(std::chrono::milliseconds after, const std::function<void()> &check)
    {
        QTimer::singleShot(after, check);
    }

    // Work that lasts until the window is closed, or `most` at the most.
    static void UntilStopped(WorkProgress &progress, std::chrono::milliseconds most)
    {
        const auto end = std::chrono::steady_clock::now() + most;
        while (!progress.Stopping() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
    }

    QWidget window;
    QLineEdit *field = nullptr;
};

TEST_F(LongWork, AShortTaskShowsNothing)
{
    std::optional<const QCursor *> pointer;
    At(20ms, [&] { pointer = QApplication::overrideCursor(); });
    RunLongWork(&window, [](WorkProgress &) { std::this_thread::sleep_for(100ms); });
    EXPECT_EQ(pointer, nullptr);
    EXPECT_TRUE(window.findChildren<QProgressBar *>().isEmpty());
}

TEST_F(LongWork, PastAQuarterSecondThePointerIsBusyAndTheProgressShows)
{
    std::optional<Qt::CursorShape> shape;
    int shown = -1;
    At(500ms, [&] {
        if (const QCursor *cursor = QApplication::overrideCursor())
            shape = cursor->shape();
        const QList<QProgressBar *> bars = window.findChildren<QProgressBar *>();
        if (bars.size() == 1 && bars.front()->isVisible())
            shown = bars.front()->value() * 100 / bars.front()->maximum();
    });
    RunLongWork(&window, [](WorkProgress &progress) {
        progress.Set(0.5);
        std::this_thread::sleep_for(700ms);
    });
    EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(shown, 50);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window.findChildren<QProgressBar *>().isEmpty());
}

// In a window with menus, the progress shows beside them, over none of the window's text, and
// the menus keep their height.
TEST(LongWorkInAWindowWithMenus, ShowsTheProgressBesideTheMenus)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Fichier"));
    window.setCentralWidget(new QWidget);
    window.resize(482, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int menusHeight = window.menuBar()->height();
    QRect bar;
    int heightMeanwhile = 0;
    QTimer::singleShot(500ms, [&] {
        if (const QList<QProgressBar *> bars = window.findChildren<QProgressBar *>(); bars.size() == 1)
            bar = QRect(bars.front()->mapTo(&window, QPoint(0, 0)), bars.front()->size());
        heightMeanwhile = window.menuBar()->height();
    });
    RunLongWork(&window, [](WorkProgress &) { std::this_thread::sleep_for(700ms); });
    ASSERT_FALSE(bar.isEmpty()) << "no progress showed";
    EXPECT_TRUE(window.menuBar()->geometry().contains(bar));
    EXPECT_FALSE(bar.intersects(window.centralWidget()->geometry()));
    EXPECT_EQ(heightMeanwhile, menusHeight);
    EXPECT_EQ(window.menuBar()->cornerWidget(Qt::TopRightCorner), nullptr);
}

TEST_F(LongWork, TheWindowAnswersButTakesNoKeyMeanwhile)
{
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    At(50ms, [&] { QTest::keyClicks(field, QStringLiteral("12")); });
    RunLongWork(&window, [](WorkProgress &) { std::this_thread::sleep_for(300ms); });
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(field->text(), QString());
    QTest::keyClicks(field, QStringLiteral("3"));
    EXPECT_EQ(field->text(), QStringLiteral("3"));
}

TEST_F(LongWork, WhatTheWorkShowsMeanwhileShowsOnTheWindowsThreadWhileItRuns)
{
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<bool> shown{false};
    bool shownOnTheWindowsThread = false;
    bool returned = false;
    bool shownAfterTheEnd = false;
    RunLongWork(&window, [&](WorkProgress &progress) {
        progress.ShowMeanwhile([&] {
            shownOnTheWindowsThread = std::this_thread::get_id() == windowThread;
            shown = true;
        });
        const auto end = std::chrono::steady_clock::now() + 10000ms;
        while (!shown && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(1ms);
        // Asked as the work ends: it shows before the end or never.
        progress.ShowMeanwhile([&] { shownAfterTheEnd = returned; });
    });
    returned = true;
    QTest::qWait(50);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(shownOnTheWindowsThread);
    EXPECT_FALSE(shownAfterTheEnd);
}

TEST_F(LongWork, AClosedWindowStopsTheWorkAndClosesAfterIt)
{
    bool closedAtOnce = true;
    At(50ms, [&] { closedAtOnce = window.close(); });
    const auto start = std::chrono::steady_clock::now();
    RunLongWork(&window, [](WorkProgress &progress) { UntilStopped(progress, 10000ms); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5000ms);
    EXPECT_FALSE(closedAtOnce);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(LongWork, AFailureComesBackAndKeepsTheWindowOpen)
{
    At(50ms, [&] { window.close(); });
    EXPECT_THROW(RunLongWork(&window,
                             [](WorkProgress &progress) {
                                 UntilStopped(progress, 10000ms);
                                 throw Exception(QStringLiteral("Erreur à l'enregistrement du flux"));
                             }),
                 Exception);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(LongWork, WhatWouldStartAnotherWorkMeanwhileWaitsForItsEnd)
{
    std::vector<std::string> happened;
    const auto work = [&](const std::string &name) {
        RunLongWork(&window, [&](WorkProgress &) {
            happened.push_back(name + " begins");
            std::this_thread::sleep_for(300ms);
            happened.push_back(name + " ends");
        });
        happened.push_back(name + "'s handler ends");
    };
    auto *button = new TButton(&window);
    button->OnClick = [&](TObject *) { work("button"); };
    TMenuItem item(&window, QStringLiteral("&Enregistrer"), 0);
    item.OnClick = [&](TObject *) { work("menu"); };

    At(50ms, [&] { button->click(); });   // the program's own timer
    At(100ms, [&] {                         // a screen reader's press
        QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
    });
    At(150ms, [&] { item.Action()->trigger(); });
    work("first");
    ASSERT_TRUE(Eventually([&] { return happened.size() == 12; }));
    // Each whole, one after the other, the first first; the screen reader's press clicks a
    // moment later, so the order of the other two is the system's.
    std::multiset<std::string> after;
    for (std::size_t at = 0; at < happened.size(); at += 3) {
        const std::string name = happened[at].substr(0, happened[at].find(' '));
        EXPECT_EQ(happened[at], name + " begins");
        EXPECT_EQ(happened[at + 1], name + " ends");
        EXPECT_EQ(happened[at + 2], name + "'s handler ends");
        if (at == 0)
            EXPECT_EQ(name, "first");
        else
            after.insert(name);
    }
    EXPECT_EQ(after, (std::multiset<std::string>{"button", "button", "menu"}));
}

} // namespace
