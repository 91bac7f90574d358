/*
 * Writes the fragment's text on a worker into one of two strings while the reader is given the
 * other. Each string's slot goes from Free to Ready in Offer(), to Held in Next(), and back to
 * Free at the following Next(), all under one mutex. One condition variable wakes whichever side
 * waits.
 */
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
        written = formats::Write(format_, copied, [&](std::string_view piece) {
            // Appended to without the lock: the reader touches a string only once its slot is
            // Ready.
            pieces_[making_].append(piece);
            return pieces_[making_].size() < kPieceLength || Offer();
        });
        written = written && (pieces_[making_].empty() || Offer());
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        // Intact() is asked after the writing, so that a loss during it counts too.
        whole_ = written && !failure_ && fragment_.Intact();
        over_ = true;
    }
    changed_.notify_all();
}

bool TextPieces::Offer()
{
    std::unique_lock lock(mutex_);
    slots_[making_] = Slot::Ready;
    changed_.notify_all();
    making_ ^= 1;
    changed_.wait(lock, [&] { return stopping_ || slots_[making_] == Slot::Free; });
    pieces_[making_].clear();
    return !stopping_;
}

std::string_view TextPieces::Next()
{
    std::unique_lock lock(mutex_);
    if (slots_[taking_] == Slot::Held) {
        // The piece given last is done with: it is the maker's again.
        slots_[taking_] = Slot::Free;
        taking_ ^= 1;
        changed_.notify_all();
    }
    changed_.wait(lock, [&] { return slots_[taking_] == Slot::Ready || over_; });
    // A Ready piece goes out before a failure is looked at, so text made earlier is still read.
    if (slots_[taking_] == Slot::Ready) {
        slots_[taking_] = Slot::Held;
        return pieces_[taking_];
    }
    if (failure_)
        std::rethrow_exception(failure_);
    return {};
}

} // namespace pane::view
