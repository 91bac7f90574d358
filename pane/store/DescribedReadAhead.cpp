/*
 * Reads stretches of text on a thread of its own into a ring of kPieces buffers, while Next hands
 * the bytes out in order. written_ and read_ count pieces and only grow; the remainder by kPieces
 * gives the slot. The mutex guards the counts, but the bytes are filled in outside it, since a
 * slot belongs to one side at a time.
 */
#include "pane/store/DescribedReadAhead.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace pane::store {

DescribedReadAhead::DescribedReadAhead(std::vector<Stretch> stretches)
    : stretches_(std::move(stretches)), pieces_(kPieces), lengths_(kPieces, 0)
{
    // Started in the body, when the members that Produce uses have been constructed.
    producer_ = base::Thread([this] { Produce(); });
}

DescribedReadAhead::~DescribedReadAhead()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void DescribedReadAhead::Produce()
{
    try {
        ProduceAll();
    } catch (...) {
        const std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
    }
    {
        const std::lock_guard lock(mutex_);
        // Set after failure_, so a reader woken by it finds the failure already there.
        produced_ = true;
    }
    changed_.notify_all();
}

void DescribedReadAhead::ProduceAll()
{
    const std::size_t pieceLength = PieceLength();
    for (const Stretch &stretch : stretches_) {
        for (std::int64_t at = 0; at < stretch.length;) {
            std::size_t slot;
            {
                // Were kPieces 4 and read_ 5, piece 4 would be in the reader's hands and 5 to 7
                // could be made; piece 8 would overwrite slot 0, where piece 4 lies.
                std::unique_lock lock(mutex_);
                // The walk holds the piece it reads: the others may be written ahead.
                changed_.wait(lock, [&] { return stopping_ || written_ < read_ + kPieces - 1; });
                if (stopping_)
                    return;
                slot = written_ % kPieces;
            }
            const auto length = std::size_t(std::min<std::int64_t>(std::int64_t(pieceLength), stretch.length - at));
            std::string &piece = pieces_[slot];
            // The buffer never shrinks, so it may hold old bytes past a short piece; lengths_
            // tells how many count.
            piece.resize(std::max(piece.size(), length));
            stretch.text->ReadLong(stretch.from + at, length, piece.data());
            at += std::int64_t(length);
            {
                const std::lock_guard lock(mutex_);
                lengths_[slot] = length;
                ++written_;
            }
            changed_.notify_all();
        }
    }
}

std::size_t DescribedReadAhead::PieceLength()
{
    return base::CoresGiven() >= kManyCores ? std::size_t(4) << 20 : std::size_t(8) << 20;
}

std::string_view DescribedReadAhead::Next(std::size_t most)
{
    std::unique_lock lock(mutex_);
    // A used-up piece is given back only on the call after its last bytes went out, so that view
    // stays good until then.
    if (read_ > 0 && within_ == lengths_[(read_ - 1) % kPieces]) {
        within_ = 0;   // the piece read is done with; the next one is taken
    } else if (read_ > 0) {
        const std::size_t slot = (read_ - 1) % kPieces;
        const std::size_t taken = std::min(most, lengths_[slot] - within_);
        const std::string_view bytes(pieces_[slot].data() + within_, taken);
        within_ += taken;
        return bytes;
    }
    changed_.wait(lock, [&] { return written_ > read_ || produced_; });
    // Pieces finished before a failure are still handed out first.
    if (written_ == read_) {
        // Nothing more comes: the making failed (a walk never asks past the stretches' end).
        if (failure_)
            std::rethrow_exception(failure_);
        return {};
    }
    const std::size_t slot = read_++ % kPieces;
    lock.unlock();
    changed_.notify_all();
    const std::size_t taken = std::min(most, lengths_[slot]);
    within_ = taken;
    return {pieces_[slot].data(), taken};
}

} // namespace pane::store
