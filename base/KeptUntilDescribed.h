#pragma once

#include "base/KeptBytes.h"
#include "base/TextRecognizer.h"
#include "base/Threads.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace base {

// A long run of a loaded file's kept bytes that a recognizer describes on a thread of its own,
// so that the load ends once the file is read rather than once the run is checked against the
// list it may be (which costs more than reading it). Until the description is found, and
// wherever it does not reach, the run is read from the kept bytes, which are what the file
// held; once it is found, what it describes is read from the description, which no other
// program can change, and the kept bytes are let go when it describes the whole run. Either
// way the text is the same, byte for byte; only the ways of reading it change.
class KeptUntilDescribed final : public DescribedText {
public:
    // The kept bytes [from, from + length), described by `recognizer`, which outlives this.
    KeptUntilDescribed(const TextRecognizer &recognizer, std::shared_ptr<const KeptBytes> kept, std::int64_t from,
                       std::int64_t length);
    // Waits for the description when it is being found; one still waiting its turn is not looked for.
    ~KeptUntilDescribed() override;

    std::int64_t Length() const override { return length_; }
    void Read(std::int64_t from, std::size_t length, char *out) const override;
    void ReadLong(std::int64_t from, std::size_t length, char *out) const override;
    std::optional<NumberRun> NumbersFrom(std::int64_t at) const override;
    bool Intact(std::int64_t from, std::int64_t length) const override;

    // Waits until the recognizer has been asked, and tells whether the kept bytes are still
    // read anywhere (what benchmarks time, and tests wait for).
    bool WaitUntilDescribed() const;

private:
    // A stretch of the run, [at, at + length), read from `text` at `from`.
    struct Part {
        std::shared_ptr<const DescribedText> text;
        std::int64_t at = 0;
        std::int64_t from = 0;
        std::int64_t length = 0;
    };
    using Parts = std::vector<Part>;

    // Whether `parts` follow each other from the run's start to its end, none empty.
    static bool Contiguous(const Parts &parts, std::int64_t length);
    // Describes the run, which lies at `from` in `kept`, and reads it as described from then on.
    void Describe(const TextRecognizer &recognizer, std::shared_ptr<const KeptBytes> kept, std::int64_t from);
    std::shared_ptr<const Parts> CurrentParts() const;
    // Has `use` see each part over [from, from + length), with the stretch of it that lies there.
    template <class Use> void ForParts(std::int64_t from, std::int64_t length, Use use) const;

    const std::int64_t length_;
    mutable std::mutex mutex_;
    mutable std::condition_variable described_;
    bool asked_ = false;
    std::shared_ptr<const Parts> parts_;
    std::atomic<bool> abandoned_{false};
    Thread describing_;   // last: joined before what it uses goes
};

} // namespace base
