// A run of text ends at the first byte that is no text, and tells its first control character
// that never shows, wherever either falls in the scan's steps and stretches.
#include "pane/rtf/TextRun.h"

#include "pane/rtf/ControlCharacters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pane::rtf::TextRunFrom;

bool EndsText(int c) { return c == '{' || c == '}' || c == '\\' || c == '\r' || c == '\n'; }

// Every byte that is text and shows, the high half and the tab included.
const std::string kText = [] {
    std::string text;
    for (int c = 1; c < 256; ++c) {
        if (!EndsText(c) && !pane::rtf::IsUnshownControl(char32_t(c)))
            text += char(c);
    }
    return text;
}();

TEST(TextRun, EndsAtEachByteThatEndsTextAndTellsEachControlWhereverTheyFall)
{
    std::string controls;
    for (int c = 0; c < 256; ++c) {
        if (pane::rtf::IsUnshownControl(char32_t(c)) && !EndsText(c))
            controls += char(c);
    }
    ASSERT_EQ(controls.size(), 30u);   // below 0x20 but the tab, CR and LF; and DEL
    for (std::size_t at = 0; at < 70; ++at) {
        for (const std::size_t from : {std::size_t(0), std::size_t(1), std::size_t(17)}) {
            if (from > at)
                continue;
            for (const char end : {'{', '}', '\\', '\r', '\n'}) {
                const pane::rtf::TextRun run = TextRunFrom(kText.substr(0, at) + end + kText, from);
                EXPECT_EQ(run.end, at) << int(end) << " at " << at << " from " << from;
                EXPECT_EQ(run.firstControl, at) << "none before the end";
            }
            for (const char control : controls) {
                const std::string input = kText.substr(0, at) + control + kText + '}' + control;
                const pane::rtf::TextRun run = TextRunFrom(input, from);
                EXPECT_EQ(run.end, at + 1 + kText.size()) << int(control) << " at " << at << " from " << from;
                EXPECT_EQ(run.firstControl, at) << int(control) << " at " << at << " from " << from;
            }
        }
    }
}

TEST(TextRun, RunsToTheEndOfTextWithoutAnEnd)
{
    for (std::size_t length = 0; length < 70; ++length) {
        const std::string input(length, '7');
        for (const std::size_t from : {std::size_t(0), length}) {
            const pane::rtf::TextRun run = TextRunFrom(input, from);
            EXPECT_EQ(run.end, length);
            EXPECT_EQ(run.firstControl, length);
        }
    }
}

TEST(TextRun, ALongRunEndsAtItsFirstEndAndFirstControlWhicheverStretchesHoldThem)
{
    // Scanned a stretch of megabytes a core: the first end, not one a core found later in the
    // text, and the first control before it, none after it.
    constexpr std::size_t kLength = std::size_t(60) << 20;
    const std::size_t stretch = std::size_t(4) << 20;
    const std::size_t places[] = {5, stretch - 1, stretch, stretch + 1, 3 * stretch + 7, kLength - 1, kLength};
    for (const std::size_t at : places) {
        for (const bool controlBefore : {false, true}) {
            std::string input(kLength, '7');
            if (at < kLength)
                input[at] = '\\';
            const std::size_t control = controlBefore ? at / 2 : at;
            if (controlBefore)
                input[control] = '\x01';
            for (std::size_t later = at + stretch; later < kLength; later += 5 * stretch + 3) {
                input[later] = '}';
                input[later - 1] = '\x7F';
            }
            for (const std::size_t from : {std::size_t(0), std::size_t(1)}) {
                const pane::rtf::TextRun run = TextRunFrom(input, from);
                EXPECT_EQ(run.end, at) << at;
                EXPECT_EQ(run.firstControl, control) << at << (controlBefore ? " with a control before" : "");
            }
        }
    }
}

} // namespace
