// A paragraph runs right to left when its first character with a direction does, however long
// it is: every line of it, laid out a line at a time, runs and aligns to the right as the whole
// paragraph shaped at once does.
#include "pane/store/DocumentBuilder.h"
#include "tests/pane/layout/LaidOut.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using pane::Position;
using pane::store::FormatTable;

struct DirectionCase {
    std::string name;
    std::u16string head;   // what the paragraph starts with
    std::size_t listLength;
    Qt::LayoutDirection expected;
};

class LineDirection : public testing::TestWithParam<DirectionCase> {};

TEST_P(LineDirection, IsTheParagraphsOnEveryLine)
{
    std::string list;
    for (int n = 2; list.size() < GetParam().listLength; ++n)
        list += std::to_string(n) + ' ';
    pane::store::DocumentBuilder builder;
    builder.Append(GetParam().head, FormatTable::kPaneFormat);
    builder.AppendWindows1252(list, FormatTable::kPaneFormat);
    const pane::store::Document document = builder.Finish();
    LaidOut laidOut(document, 400);
    pane::layout::LineBreaker &breaker = laidOut.breaker;
    pane::layout::LineLayouts &layouts = laidOut.layouts;
    int lines = 0;
    breaker.ForEachLine(0, [&](const pane::layout::LineSpan &span) {
        const pane::layout::LaidLine line = layouts.Make(span);
        const Qt::LayoutDirection direction = line.layout->textOption().textDirection();
        EXPECT_EQ(direction, GetParam().expected) << "line " << lines << " at " << span.start;
        if (direction == Qt::RightToLeft && !span.shaped) {
            EXPECT_EQ(line.layout->textOption().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
        return ++lines < 400 && !testing::Test::HasFailure();
    });
    EXPECT_GT(lines, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Paragraphs, LineDirection,
    testing::Values(DirectionCase{"ShortHebrew", u"\u05e9\u05dc\u05d5\u05dd ", 300, Qt::RightToLeft},
                    DirectionCase{"LongHebrewAndArabic", u"\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 ", 56000,
                                  Qt::RightToLeft},
                    DirectionCase{"LongLatin", u"Liste ", 56000, Qt::LeftToRight},
                    DirectionCase{"LongDigitsOnly", u"", 56000, Qt::LeftToRight}),
    CaseName());

} // namespace
