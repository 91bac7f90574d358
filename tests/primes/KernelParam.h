#pragma once

#include "DivisorKernels.h"

#include <gtest/gtest.h>

#include <string>

// Suites parameterised by kernel set run once for each set this processor runs, and carry its
// name, so that the log shows which paths were checked.
inline std::string KernelName(const testing::TestParamInfo<const TDivisorKernels *> &info)
{
    return info.param->Name;
}
