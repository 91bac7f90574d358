#pragma once

#include "base/DescribedText.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace base {

// Bytes that something else keeps readable and unchanged for as long as it lives (a file mapped
// under a read lease), as a described text: a document refers to them where it would otherwise
// hold a copy.
class KeptBytes final : public DescribedText {
public:
    KeptBytes(std::string_view bytes, std::shared_ptr<const void> keeper) : bytes_(bytes), keeper_(std::move(keeper)) {}

    std::int64_t Length() const override { return std::int64_t(bytes_.size()); }
    void Read(std::int64_t from, std::size_t length, char *out) const override
    {
        std::memcpy(out, bytes_.data() + from, length);
    }
    const char *Bytes() const override { return bytes_.data(); }

    // Whether `part` lies within these bytes, and where.
    bool Holds(std::string_view part) const
    {
        return !part.empty() && std::less_equal<>()(bytes_.data(), part.data())
            && std::less_equal<>()(part.data() + part.size(), bytes_.data() + bytes_.size());
    }
    std::int64_t OffsetOf(std::string_view part) const { return part.data() - bytes_.data(); }

private:
    std::string_view bytes_;
    std::shared_ptr<const void> keeper_;
};

} // namespace base
