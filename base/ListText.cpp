#include "base/ListText.h"

#include <algorithm>

namespace base {

ListText &ListText::operator=(std::string_view bytes)
{
    described_.reset();
    bytes_.assign(bytes);
    return *this;
}

void ListText::Append(std::string_view bytes)
{
    if (described_) {
        bytes_ = Text();
        described_.reset();
    }
    bytes_.append(bytes);
}

void ListText::Describe(std::shared_ptr<const DescribedText> described)
{
    // A held list's bytes go at once, so that a long one does not outlive its replacement.
    AnsiString().swap(bytes_);
    described_ = std::move(described);
}

std::size_t ListText::size() const
{
    return described_ ? std::size_t(described_->Length()) : bytes_.size();
}

AnsiString ListText::Text() const
{
    if (!described_)
        return bytes_;
    AnsiString text(size(), '\0');
    described_->Read(0, text.size(), text.data());
    return text;
}

bool operator==(const ListText &list, std::string_view text)
{
    if (list.size() != text.size())
        return false;
    if (!list.described_)
        return list.bytes_ == text;
    // A piece at a time, so that comparing a long list writes little of it at once.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string piece;
    for (std::size_t at = 0; at < text.size(); at += kPiece) {
        const std::size_t length = std::min(kPiece, text.size() - at);
        piece.resize(length);
        list.described_->Read(std::int64_t(at), length, piece.data());
        if (piece != text.substr(at, length))
            return false;
    }
    return true;
}

} // namespace base
