#pragma once

// A list longer than an int counts that costs nothing to hold: "1000000000 1000000001 ...",
// ten-digit numbers each followed by a space, written out only where it is read.
#include "base/DescribedText.h"
#include "pane/store/Document.h"

#include <cstdint>

namespace access_tests {

class TenDigitList : public base::DescribedText {
public:
    static constexpr std::int64_t kFirst = 1000000000;
    // 200,000,000 numbers: 2,200,000,000 characters, ending "1199999998 1199999999 ".
    static constexpr std::int64_t kLongCount = 200000000;

    explicit TenDigitList(std::int64_t count) : count_(count) {}

    std::int64_t Length() const override { return count_ * 11; }
    void Read(std::int64_t from, std::size_t length, char *out) const override;
    std::optional<base::NumberRun> NumbersFrom(std::int64_t at) const override;

private:
    std::int64_t count_;
};

// A document holding the list of `count` numbers.
pane::store::Document TenDigitDocument(std::int64_t count);

} // namespace access_tests
