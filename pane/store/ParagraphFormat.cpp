/*
 * Shares one paragraph format among many references by counting its holders, and deletes it with
 * the last. The default format is held as a null pointer, which Get answers with a static default
 * and Hash with 0.
 */
#include "pane/store/ParagraphFormat.h"

#include <atomic>
#include <functional>

namespace pane::store {

struct ParagraphRef::Shared {
    ParagraphFormat format;
    std::atomic<std::size_t> holders{1};   // a document's copies go to workers too
};

ParagraphRef::ParagraphRef(ParagraphFormat format)
{
    // A default format gets no Shared, so that Empty() tells a default one by its pointer alone.
    if (!(format == ParagraphFormat{}))
        shared_ = new Shared{std::move(format)};
}

ParagraphRef::ParagraphRef(const ParagraphRef &other) noexcept : shared_(other.shared_)
{
    // Relaxed order is enough: the reference copied from holds the format meanwhile, so the count
    // cannot reach zero.
    if (shared_)
        shared_->holders.fetch_add(1, std::memory_order_relaxed);
}

ParagraphRef &ParagraphRef::operator=(const ParagraphRef &other) noexcept
{
    if (other.shared_)
        other.shared_->holders.fetch_add(1, std::memory_order_relaxed);
    Release();
    shared_ = other.shared_;
    return *this;
}

ParagraphRef::~ParagraphRef()
{
    Release();
}

void ParagraphRef::Release() noexcept
{
    // fetch_sub gives the count before it, so 1 means this was the last holder. Acquire and
    // release order makes the other holders' use of the format come before the delete.
    if (shared_ && shared_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete shared_;
    shared_ = nullptr;
}

const ParagraphFormat &ParagraphRef::Get() const
{
    static const ParagraphFormat kDefault;
    return shared_ ? shared_->format : kDefault;
}

std::size_t ParagraphRef::Hash() const
{
    if (!shared_)
        return 0;
    std::size_t hash = 0;
    const auto mix = [&hash](std::int64_t value) {
        hash ^= std::hash<std::int64_t>()(value) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    const ParagraphFormat &format = shared_->format;
    for (const std::int64_t value : {std::int64_t(format.alignment), std::int64_t(format.leftIndent),
                                     std::int64_t(format.rightIndent), std::int64_t(format.firstLineIndent),
                                     std::int64_t(format.spaceBefore), std::int64_t(format.spaceAfter),
                                     std::int64_t(format.lineSpacing), std::int64_t(format.lineMultiple),
                                     std::int64_t(format.defaultTab), std::int64_t(format.bullet)})
        mix(value);
    // The kind fits the two bits freed by the shift: a right tab at 720 gives 2882.
    for (const TabStop &tab : format.tabs)
        mix(std::int64_t(tab.position) << 2 | std::int64_t(tab.kind));
    return hash;
}

} // namespace pane::store
