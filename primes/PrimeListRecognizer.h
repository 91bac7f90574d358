#pragma once

#include "base/TextRecognizer.h"

#include <cstdint>
#include <memory>
#include <mutex>

class TPrimeListText;

// Tells the list of the primes as the search writes it in a text read from a file: the whole
// list, a stretch of it (a paragraph of a list broken into several), each edited or not in one
// place. The text up to and from where it differs from the list is described, not held; only the
// edit is held. Anything else is left to be held as it is.
class TPrimeListRecognizer : public base::TextRecognizer {
public:
    std::vector<base::DescribedStretch> Describe(std::string_view bytes) const override;

    // Shorter stretches cost less to hold than to check.
    static constexpr std::size_t kWorthDescribing = std::size_t(1) << 20;
    // Where the list's first and last numbers are looked for: text typed before or after a list
    // ends within.
    static constexpr std::size_t kNumberWithin = std::size_t(1) << 16;

private:
    // The list to `last` at least: the one described before when it reaches that far, so that
    // every stretch of one file refers to one list, counted once.
    std::shared_ptr<const TPrimeListText> ListTo(std::uint32_t last) const;

    mutable std::mutex mutex_;
    mutable std::shared_ptr<const TPrimeListText> list_;
};
