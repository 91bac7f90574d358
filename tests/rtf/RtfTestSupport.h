#pragma once

#include "Document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A document as tests compare it: paragraphs of runs, each run with its format.
struct TextRun {
    std::u16string text;
    pane::CharFormat format;
    bool operator==(const TextRun &) const = default;
};
using Paragraph = std::vector<TextRun>;
using Paragraphs = std::vector<Paragraph>;

Paragraphs ParagraphsOf(const pane::Document &document);
pane::Document DocumentOf(const Paragraphs &paragraphs);
std::ostream &operator<<(std::ostream &out, const TextRun &run);

// A run format with a font and size only.
inline pane::CharFormat FontFormat(std::u16string family, int halfPoints = 0)
{
    pane::CharFormat format;
    format.family = std::move(family);
    format.halfPoints = halfPoints;
    return format;
}

// Names each case of a table by its `name` field.
struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case> &caseInfo) const
    {
        return caseInfo.param.name;
    }
};
