#pragma once

#include "base/TextRecognizer.h"

#include <cstdint>
#include <memory>
#include <mutex>

class PrimeListText;

// Tells the list of the primes as the search writes it in a text read from a file: the whole
// list, a stretch of it (a paragraph of a list broken into several), each edited or not. The
// text up to and from where it differs from the list, and between its edits, is described, not
// held; only the edits are held. Anything else is left to be held as it is.
class PrimeListRecognizer : public base::TextRecognizer {
public:
    std::vector<base::DescribedStretch> Describe(std::string_view bytes) const override;

    // Shorter stretches cost less to hold than to check.
    static constexpr std::size_t kWorthDescribing = std::size_t(1) << 20;
    // Where the list's first and last numbers are looked for: text typed before or after a list
    // ends within.
    static constexpr std::size_t kNumberWithin = std::size_t(1) << 16;
    // The edits of one run looked past; a run edited more often holds what lies past them.
    static constexpr int kMostEdits = 64;

private:
    // The stretches of `bytes`, which start at `at` in the whole text, looking past `edits` more.
    void DescribeWithin(std::string_view bytes, std::size_t at, int edits, std::vector<base::DescribedStretch> &stretches) const;
    // The list to `last` at least: the one described before when it reaches that far, so that
    // every stretch of one file refers to one list, counted once.
    std::shared_ptr<const PrimeListText> ListTo(std::uint32_t last) const;

    mutable std::mutex mutex_;
    mutable std::shared_ptr<const PrimeListText> list_;
};
