/*
 * Carries the word in an event object: Send signals it, and the notifier waiting on it runs
 * `woken_`.
 */
#include "platform/WakeSignal.h"

#include <QEventLoop>
#include <QWinEventNotifier>

#include <windows.h>

#include <optional>

// An auto-reset event: the notifier's wait takes it back to unsignalled.
struct WakeSignal::System {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    std::optional<QWinEventNotifier> notifier;
    ~System()
    {
        // Members are destroyed only after this body, so the notifier is ended here, before the
        // handle it waits on closes.
        notifier.reset();
        if (event != nullptr)
            CloseHandle(event);
    }
};

WakeSignal::WakeSignal(QEventLoop &loop, std::function<void()> woken)
    : loop_(loop), woken_(std::move(woken)), system_(std::make_unique<System>())
{
    if (system_->event == nullptr)
        return;
    system_->notifier.emplace(system_->event);
    QObject::connect(&*system_->notifier, &QWinEventNotifier::activated, &loop_, [this] { woken_(); });
}

WakeSignal::~WakeSignal() = default;

void WakeSignal::Send()
{
    // Setting an event already signalled changes nothing, so two Sends before the wait ends give
    // one call.
    if (system_->event == nullptr || !SetEvent(system_->event))
        QMetaObject::invokeMethod(&loop_, woken_, Qt::QueuedConnection);
}
