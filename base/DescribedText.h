#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace base {

// A run of entries of a list (base/ListShape.h) in a described text: `count` numbers of
// `digits` digits each, each with its separator, the first starting at `start`.
struct NumberRun {
    std::int64_t start = 0;
    int digits = 0;
    std::int64_t count = 0;
};

// Windows-1252 text that exists as a description and is written out only where it is read:
// a list of primes of any length costs its description, not its bytes. It holds no line end.
// Reading may happen on several threads at once.
class DescribedText {
public:
    virtual ~DescribedText() = default;

    virtual std::int64_t Length() const = 0;
    // Writes the characters [from, from + length) to `out`.
    virtual void Read(std::int64_t from, std::size_t length, char *out) const = 0;
    // The same for a long stretch (megabytes), which may take every core.
    virtual void ReadLong(std::int64_t from, std::size_t length, char *out) const { Read(from, length, out); }
    // For a text in the list's shape: the run of numbers of one length that holds the number
    // starting at `at`, from that number on. Nothing when `at` is not where a number starts,
    // or the text is not such a list.
    virtual std::optional<NumberRun> NumbersFrom(std::int64_t) const { return std::nullopt; }
    // Where the whole text already lies in memory, readable in place for as long as the
    // description lives; null for a text that is made as it is read.
    virtual const char *Bytes() const { return nullptr; }
    // Whether the characters [from, from + length) are still the text described: a text kept
    // elsewhere may be lost in part when where it lay changed and it could not be saved from it.
    virtual bool Intact(std::int64_t, std::int64_t) const { return true; }
};

} // namespace base
