#pragma once

#include "base/TextRecognizer.h"

// Tells the list of every prime from 2 up to some number, as the search writes it, in a text
// read from a file: such a text is described, not held. Anything else, a list edited or cut
// short among them, is left to be held as it is.
class TPrimeListRecognizer : public base::TextRecognizer {
public:
    std::shared_ptr<const base::DescribedText> Describe(std::string_view bytes) const override;

    // Shorter texts cost less to hold than to check.
    static constexpr std::size_t kWorthDescribing = std::size_t(1) << 20;
};
