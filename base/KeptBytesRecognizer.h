#pragma once

#include "base/KeptBytes.h"
#include "base/TextRecognizer.h"

#include <memory>

namespace base {

// Tells the long runs of a text read from kept bytes (a mapped file), so that a reader refers to
// them rather than copies them; what `first` describes (a list) it describes first, and in a
// run past kDescribedAsidePast on a thread of its own while the run is read where it is kept
// (base/KeptUntilDescribed.h): checking such a run costs more than reading it. A run shorter
// than a document's chunk is held: it costs less to copy than to refer to. Where the bytes
// cannot be kept whatever happens to their file, every run is held.
class KeptBytesRecognizer final : public TextRecognizer {
public:
    KeptBytesRecognizer(const TextRecognizer *first, std::shared_ptr<const KeptBytes> kept)
        : first_(first), kept_(std::move(kept))
    {
    }

    static constexpr std::size_t kReferredAtLeast = std::size_t(1) << 16;
    // Shorter runs are checked as they are read: a few milliseconds at the most.
    static constexpr std::size_t kDescribedAsidePast = std::size_t(16) << 20;

    std::vector<DescribedStretch> Describe(std::string_view bytes) const override;

private:
    const TextRecognizer *first_;
    std::shared_ptr<const KeptBytes> kept_;
};

} // namespace base
