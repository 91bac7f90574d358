/*
 * Serves reads of a run from a table of parts that is never changed, only replaced once. The
 * constructor puts up a table of one part, the kept bytes, and starts the thread; Describe builds
 * the second table from the recognizer's stretches and swaps it in under mutex_. Each read takes
 * its own shared pointer to the current table, so it walks the parts without the lock, and a table
 * being read outlives the swap.
 */
#include "base/KeptUntilDescribed.h"

#include "base/FreedMemory.h"
#include "base/Invariant.h"
#include "base/ListShape.h"

#include <algorithm>
#include <string_view>

namespace base {

namespace {

// Descriptions are looked for one at a time: each takes every core.
std::mutex &Turn()
{
    static std::mutex turn;
    return turn;
}

} // namespace

// ForParts relies on this: its search needs ascending starts, and a gap would leave part of a
// reader's output unwritten.
bool KeptUntilDescribed::Contiguous(const Parts &parts, std::int64_t length)
{
    std::int64_t end = 0;
    for (const Part &part : parts) {
        if (part.at != end || part.length <= 0)
            return false;
        end += part.length;
    }
    return end == length;
}

KeptUntilDescribed::KeptUntilDescribed(const TextRecognizer &recognizer, std::shared_ptr<const KeptBytes> kept,
                                       std::int64_t from, std::int64_t length)
    : length_(length), parts_(std::make_shared<const Parts>(Parts{{kept, 0, from, length}}))
{
    // The first table already holds its own reference to `kept`, so the move leaves reads
    // unaffected while the thread works.
    describing_ = Thread([this, &recognizer, kept = std::move(kept), from]() mutable { Describe(recognizer, std::move(kept), from); });
}

KeptUntilDescribed::~KeptUntilDescribed()
{
    // Set before the join, or a thread waiting for its turn would never see it and would run the
    // recognizer for nothing.
    abandoned_ = true;
    describing_.Join();
}

void KeptUntilDescribed::Describe(const TextRecognizer &recognizer, std::shared_ptr<const KeptBytes> kept, std::int64_t from)
{
    std::vector<DescribedStretch> stretches;
    {
        const std::lock_guard turn(Turn());
        if (!abandoned_) {
            try {
                stretches = recognizer.Describe(std::string_view(kept->Bytes() + from, std::size_t(length_)));
            } catch (...) {
                // Without a description the run is read where it is kept, as it was until now.
                stretches.clear();
            }
        }
    }
    // The described stretches, and the kept bytes between them.
    auto parts = std::make_shared<Parts>();
    std::int64_t end = 0;
    // With stretches [100, 300) and [300, 500) in a run of 600, the parts are kept [0, 100), the
    // two described ones and kept [500, 600); the test keeps an empty part from arising between
    // neighbours.
    const auto keptUpTo = [&](std::int64_t to) {
        if (to > end)
            parts->push_back({kept, end, from + end, to - end});
    };
    for (const DescribedStretch &stretch : stretches) {
        keptUpTo(std::int64_t(stretch.at));
        parts->push_back({stretch.text, std::int64_t(stretch.at), stretch.from, std::int64_t(stretch.length)});
        end = std::int64_t(stretch.at + stretch.length);
    }
    keptUpTo(length_);
    QUORVANE_INVARIANT(Contiguous(*parts, length_));
    kept.reset();   // the parts alone keep the bytes from now on, if any part still reads them
    {
        const std::lock_guard lock(mutex_);
        // Both change under one lock, so a waiter that finds asked_ set also finds the new table.
        parts_ = std::move(parts);
        asked_ = true;
    }
    described_.notify_all();
    GiveFreedMemoryBack();   // what the recognizer took to compare
}

bool KeptUntilDescribed::WaitUntilDescribed() const
{
    std::unique_lock lock(mutex_);
    // asked_ is set even when the recognizer threw or was skipped, so the wait ends in those cases
    // too.
    described_.wait(lock, [&] { return asked_; });
    return std::any_of(parts_->begin(), parts_->end(), [](const Part &part) { return part.text->Bytes() != nullptr; });
}

std::shared_ptr<const KeptUntilDescribed::Parts> KeptUntilDescribed::CurrentParts() const
{
    const std::lock_guard lock(mutex_);
    return parts_;
}

template <class Use> void KeptUntilDescribed::ForParts(std::int64_t from, std::int64_t length, Use use) const
{
    const std::shared_ptr<const Parts> parts = CurrentParts();
    if (parts->empty())
        return;
    const std::int64_t to = from + length;
    // Finds the first part that starts past `from`; the one before it holds `from`, and exists
    // because the first part starts at 0 and `from` is not negative. With parts at 0, 100 and 300,
    // a read of [150, 350) starts at the part at 100 and uses [150, 300), then [300, 350).
    auto part = std::upper_bound(parts->begin(), parts->end(), from, [](std::int64_t at, const Part &p) { return at < p.at; });
    for (--part; part != parts->end() && part->at < to; ++part) {
        const std::int64_t start = std::max(from, part->at);
        const std::int64_t stop = std::min(to, part->at + part->length);
        if (start < stop)
            use(*part, start, stop);
    }
}

void KeptUntilDescribed::Read(std::int64_t from, std::size_t length, char *out) const
{
    ForParts(from, std::int64_t(length), [&](const Part &part, std::int64_t start, std::int64_t stop) {
        // Three origins meet here: start counts from the run's start, part.from is where the part
        // begins in its own text, and `out` begins at `from`.
        part.text->Read(part.from + (start - part.at), std::size_t(stop - start), out + (start - from));
    });
}

void KeptUntilDescribed::ReadLong(std::int64_t from, std::size_t length, char *out) const
{
    ForParts(from, std::int64_t(length), [&](const Part &part, std::int64_t start, std::int64_t stop) {
        part.text->ReadLong(part.from + (start - part.at), std::size_t(stop - start), out + (start - from));
    });
}

std::optional<NumberRun> KeptUntilDescribed::NumbersFrom(std::int64_t at) const
{
    std::optional<NumberRun> run;
    ForParts(at, 1, [&](const Part &part, std::int64_t, std::int64_t) {
        run = part.text->NumbersFrom(part.from + (at - part.at));
        if (!run)
            return;
        // The numbers that end within the part, from `at` on.
        const std::int64_t left = part.at + part.length - at - run->digits;
        // The part's text counts from its own start, the caller from the run's.
        run->start = at;
        // The last number's separator may fall outside the part. With 3 digits, at = 20 and a part
        // ending at 39, left is 16 and 16 / 4 + 1 gives 5 numbers, the last on [36, 39). A
        // negative left means that not even the first number fits.
        run->count = std::min(run->count, left < 0 ? 0 : left / ListEntryLength(run->digits) + 1);
        if (run->count == 0)
            run.reset();
    });
    return run;
}

bool KeptUntilDescribed::Intact(std::int64_t from, std::int64_t length) const
{
    bool intact = true;
    ForParts(from, length, [&](const Part &part, std::int64_t start, std::int64_t stop) {
        // After one lost stretch the remaining parts are visited but no longer asked.
        intact = intact && part.text->Intact(part.from + (start - part.at), stop - start);
    });
    return intact;
}

} // namespace base
