#pragma once

#include "base/DescribedText.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace base {

// What keeps bytes readable and as they were (a file mapped under a read lease), for as long
// as it lives.
class BytesKeeper {
public:
    virtual ~BytesKeeper() = default;
    // Makes sure that the bytes can become ours whatever then happens to where they lie (room
    // taken for a copy), before anything refers to them; false where that cannot be had: the
    // bytes are then to be copied now. Called on the thread that reads them.
    virtual bool Reserve() = 0;
    // How many of the bytes, from the start, are still as they were read: all of them, unless
    // making them ours failed when their file changed.
    virtual std::int64_t IntactLength() const = 0;
};

// Bytes that something else keeps readable and unchanged for as long as it lives, as a
// described text: a document refers to them where it would otherwise hold a copy. Without a
// keeper, whoever made them keeps them as they are for as long as the text lives.
class KeptBytes final : public DescribedText {
public:
    KeptBytes(std::string_view bytes, std::shared_ptr<BytesKeeper> keeper) : bytes_(bytes), keeper_(std::move(keeper)) {}

    std::int64_t Length() const override { return std::int64_t(bytes_.size()); }
    void Read(std::int64_t from, std::size_t length, char *out) const override
    {
        std::memcpy(out, bytes_.data() + from, length);
    }
    const char *Bytes() const override { return bytes_.data(); }
    bool Intact(std::int64_t from, std::int64_t length) const override
    {
        return !keeper_ || from + length <= keeper_->IntactLength();
    }

    // Whether these bytes may be referred to, asked before the first reference.
    bool Reserve() const { return !keeper_ || keeper_->Reserve(); }

    // Whether `part` lies within these bytes, and where.
    bool Holds(std::string_view part) const
    {
        return !part.empty() && std::less_equal<>()(bytes_.data(), part.data())
            && std::less_equal<>()(part.data() + part.size(), bytes_.data() + bytes_.size());
    }
    std::int64_t OffsetOf(std::string_view part) const { return part.data() - bytes_.data(); }

private:
    std::string_view bytes_;
    std::shared_ptr<BytesKeeper> keeper_;
};

} // namespace base
