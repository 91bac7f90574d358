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

} // namespace
