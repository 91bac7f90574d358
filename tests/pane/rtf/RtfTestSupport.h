#pragma once

#include "pane/store/Document.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A document as tests compare it: paragraphs of runs, each run with its format.
struct TextRun {
    std::u16string text;
    pane::store::CharFormat format;
    bool operator==(const TextRun &) const = default;
};
using Paragraph = std::vector<TextRun>;
using Paragraphs = std::vector<Paragraph>;

Paragraphs ParagraphsOf(const pane::store::Document &document);
// The format of each paragraph, the last one's included.
std::vector<pane::store::ParagraphFormat> ParagraphFormatsOf(const pane::store::Document &document);
pane::store::Document DocumentOf(const Paragraphs &paragraphs);
std::ostream &operator<<(std::ostream &out, const TextRun &run);

// A run format with a font and size only.
inline pane::store::CharFormat FontFormat(std::u16string family, int halfPoints = 0)
{
    pane::store::CharFormat format;
    format.family = std::move(family);
    format.halfPoints = halfPoints;
    return format;
}

