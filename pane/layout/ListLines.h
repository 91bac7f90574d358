#pragma once

#include "pane/layout/Fonts.h"
#include "pane/store/Document.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace pane::layout {

// Lines of a described list that arithmetic gives: `count` lines of `length` characters each,
// the first starting at `start`.
struct EqualLines {
    Position start = 0;
    Position length = 0;
    std::int64_t count = 0;

    // Where the n-th of them starts; the n-th past the last is where the lines after them start.
    Position LineStart(std::int64_t n) const { return start + n * length; }
};

// The lines of a described list (base/ListShape.h) by arithmetic: in a font whose digits share
// one advance, a line holds as many entries of one length as the next, so that counting the
// lines of the longest list needs none of its characters. The line breaker asks here before it
// breaks a list's text itself, and lends its greedy rule for the first line of a list.
class ListLines {
public:
    // The length of the first line of a paragraph of the pane's own geometry whose characters,
    // each one byte in `format`, are `characterAt(at)`, by the breaker's greedy rule; 0 when it
    // gives none.
    using FirstLine = std::function<Position(store::FormatId format, const std::function<char(Position)> &characterAt)>;

    ListLines(const store::Document &document, Fonts &fonts, FirstLine firstLine);

    // The width or the fonts changed: how many entries fit a line is to be found again.
    void Forget() { entriesPerLine_.clear(); }

    // The whole lines from `lineStart` that arithmetic gives; none when the text there is no
    // described list, or a list whose lines its characters must break.
    EqualLines From(Position lineStart);

private:
    // How many entries of numbers of `digits` digits the greedy rule puts on one line in the
    // format's font; 0 when its digits differ in width or an entry does not fit a line whole.
    std::int64_t EntriesPerLine(store::FormatId format, int digits);

    const store::Document &document_;
    Fonts &fonts_;
    FirstLine firstLine_;
    std::unordered_map<std::uint64_t, std::int64_t> entriesPerLine_;   // by format and digits
};

} // namespace pane::layout
