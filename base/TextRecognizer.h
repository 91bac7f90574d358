#pragma once

#include "base/DescribedText.h"

#include <memory>
#include <string_view>

namespace base {

// Tells a text that a description reproduces byte for byte, so that a reader can refer to the
// description rather than hold the text: a list of primes loaded from a file costs its
// description, as the list of a search does. Called on the thread that reads.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    // A description whose text is `bytes` exactly, or nothing.
    virtual std::shared_ptr<const DescribedText> Describe(std::string_view bytes) const = 0;
};

} // namespace base
