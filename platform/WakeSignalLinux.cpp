/*
 * Carries the word in an eventfd counter: Send adds one, and the socket notifier's handler reads
 * it and runs `woken_`.
 */
#include "platform/WakeSignal.h"

#include "base/FileDescriptor.h"

#include <QEventLoop>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <optional>

struct WakeSignal::System {
    base::FileDescriptor descriptor{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    // Declared after the descriptor, so it is destroyed before the descriptor it watches.
    std::optional<QSocketNotifier> notifier;
};

WakeSignal::WakeSignal(QEventLoop &loop, std::function<void()> woken)
    : loop_(loop), woken_(std::move(woken)), system_(std::make_unique<System>())
{
    if (!system_->descriptor.IsOpen())
        return;
    system_->notifier.emplace(system_->descriptor.Get(), QSocketNotifier::Read);
    QObject::connect(&*system_->notifier, &QSocketNotifier::activated, &loop_, [this] {
        std::uint64_t count = 0;
        // Reading resets the counter: three Sends before it give a count of 3 and one call. Left
        // unread, the descriptor would keep the notifier firing.
        if (read(system_->descriptor.Get(), &count, sizeof count) == sizeof count)
            woken_();
    });
}

WakeSignal::~WakeSignal() = default;

void WakeSignal::Send()
{
    const std::uint64_t one = 1;
    if (!system_->descriptor.IsOpen() || write(system_->descriptor.Get(), &one, sizeof one) != sizeof one)
        QMetaObject::invokeMethod(&loop_, woken_, Qt::QueuedConnection);
}
