#pragma once

#include "base/AnsiString.h"
#include "base/DescribedText.h"

#include <memory>
#include <string>
#include <string_view>

namespace base {

// The text of a list: bytes held, as a list written one number at a time is, or a text that is
// only described and is written out where it is read, as the search's list is. Copies share a
// description.
class ListText {
public:
    ListText() = default;

    // The text is these bytes.
    ListText &operator=(std::string_view bytes);
    void Append(std::string_view bytes);
    // The text is the described one.
    void Describe(std::shared_ptr<const DescribedText> described);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // The whole text, written out: for short lists and for tests.
    AnsiString Text() const;

    // The description, or nothing when the text is held as bytes.
    const std::shared_ptr<const DescribedText> &Described() const { return described_; }
    const AnsiString &Bytes() const { return bytes_; }

    friend bool operator==(const ListText &list, std::string_view text);
    friend bool operator==(const ListText &a, const ListText &b) { return a == std::string_view(b.Text()); }

private:
    AnsiString bytes_;
    std::shared_ptr<const DescribedText> described_;
};

} // namespace base
