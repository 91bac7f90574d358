#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a table of cases by its `name` field, as the test's name.
struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case> &caseInfo) const
    {
        return caseInfo.param.name;
    }
};
