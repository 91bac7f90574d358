// A run of text ends at the first byte that is no text, wherever it falls in the scan's steps.
#include "pane/rtf/TextRunEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pane::rtf::TextRunEnd;

TEST(TextRunEnd, StopsAtEachByteThatEndsTextWhereverItFalls)
{
    // Every byte but the five, the high half included, is text.
    std::string text;
    for (int c = 1; c < 256; ++c) {
        if (c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n')
            text += char(c);
    }
    for (const char end : {'{', '}', '\\', '\r', '\n'}) {
        for (std::size_t at = 0; at < 70; ++at) {
            for (const std::size_t from : {std::size_t(0), std::size_t(1), std::size_t(17)}) {
                if (from > at)
                    continue;
                std::string input = text.substr(0, at) + end + text;
                EXPECT_EQ(TextRunEnd(input, from), at) << int(end) << " at " << at << " from " << from;
            }
        }
    }
}

TEST(TextRunEnd, RunsToTheEndOfTextWithoutAnEnd)
{
    for (std::size_t length = 0; length < 70; ++length) {
        const std::string input(length, '7');
        EXPECT_EQ(TextRunEnd(input, 0), length);
        EXPECT_EQ(TextRunEnd(input, length), length);
    }
}

TEST(TextRunEnd, ALongRunEndsAtItsFirstEndWhicheverStretchOfItHoldsIt)
{
    // Scanned a stretch of megabytes a core: the first end, not one a core found later in the text.
    constexpr std::size_t kLength = std::size_t(60) << 20;
    const std::size_t stretch = std::size_t(4) << 20;
    for (const std::size_t at : {std::size_t(5), stretch - 1, stretch, stretch + 1, 3 * stretch + 7, kLength - 1, kLength}) {
        std::string input(kLength, '7');
        if (at < kLength)
            input[at] = '\\';
        for (std::size_t later = at + stretch; later < kLength; later += 5 * stretch + 3)
            input[later] = '}';
        EXPECT_EQ(TextRunEnd(input, 0), at) << at;
        EXPECT_EQ(TextRunEnd(input, 1), at) << at;
    }
}

} // namespace
