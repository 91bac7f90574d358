#include "pane/view/TextPieces.h"

#include <utility>

namespace pane::view {

TextPieces::TextPieces(store::Fragment fragment, formats::Format format) : fragment_(std::move(fragment)), format_(format)
{
    maker_ = base::Thread([this] { Make(); });
}

TextPieces::~TextPieces()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void TextPieces::Make()
{
    bool written = false;
    try {
        const store::Document copied(fragment_);
        // Each piece waits where it was made until the reader is done with it.
        written = formats::Write(format_, copied, [&](std::string_view piece) {
            std::unique_lock lock(mutex_);
            piece_ = piece;
            offered_ = true;
            taken_ = false;
            changed_.notify_all();
            changed_.wait(lock, [&] { return stopping_ || (taken_ && !offered_); });
            return !stopping_;
        });
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        whole_ = written && !failure_ && fragment_.Intact();
        over_ = true;
    }
    changed_.notify_all();
}

std::string_view TextPieces::Next()
{
    std::unique_lock lock(mutex_);
    if (offered_ && taken_) {
        // The piece given last is done with: its maker may go on.
        offered_ = false;
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return (offered_ && !taken_) || over_; });
    if (offered_ && !taken_) {
        taken_ = true;
        return piece_;
    }
    if (failure_)
        std::rethrow_exception(failure_);
    return {};
}

} // namespace pane::view
