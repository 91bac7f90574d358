#pragma once

#include "RichDocument.h"

#include <gtest/gtest.h>

#include <string>

// A run format with a font and size only.
inline rtf::CharFormat FontFormat(std::u16string family, int halfPoints = 0)
{
    rtf::CharFormat format;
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
