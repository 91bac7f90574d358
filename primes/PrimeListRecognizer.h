#pragma once

#include "base/TextRecognizer.h"

// Tells the list of every prime from 2 up to some number, as the search writes it, in a text
// read from a file, edited or not: the list's start and its end, up to and from where the text
// differs from it, are described, not held; only the edit is held. Anything else is left to be
// held as it is.
class TPrimeListRecognizer : public base::TextRecognizer {
public:
    std::vector<base::DescribedStretch> Describe(std::string_view bytes) const override;

    // Shorter stretches cost less to hold than to check.
    static constexpr std::size_t kWorthDescribing = std::size_t(1) << 20;
    // Where the list's last number is looked for: a list with text typed after it ends within.
    static constexpr std::size_t kLastNumberWithin = std::size_t(1) << 16;
};
