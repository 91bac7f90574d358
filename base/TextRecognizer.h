#pragma once

#include "base/DescribedText.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace base {

// A stretch of a text that a description reproduces: the text's bytes [at, at + length) are
// the description's [from, from + length).
struct DescribedStretch {
    std::shared_ptr<const DescribedText> text;
    std::size_t at = 0;
    std::int64_t from = 0;
    std::size_t length = 0;
};

// Tells the stretches of a text that a description reproduces byte for byte, so that a reader
// can refer to the description rather than hold them: a list of primes loaded from a file,
// edited or not, costs its description and its edits, as the list of a search does. Called on
// the thread that reads.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    // The stretches of `bytes` that descriptions reproduce, in order and apart; the bytes
    // between them are to be held. Nothing when no stretch is worth describing.
    virtual std::vector<DescribedStretch> Describe(std::string_view bytes) const = 0;
};

} // namespace base
