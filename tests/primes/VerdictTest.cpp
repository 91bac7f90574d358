/*
 * Checks how a field's value becomes a verdict on a whole number. JudgeFieldValue either accepts
 * the value, stores it in TestedNumber without its fraction and returns a French sentence about
 * it, or returns a refusal with an empty sentence and leaves TestedNumber alone. The accepted
 * values run from -2147483648 to just under 2147483647, and the refusal texts quote the whole
 * numbers at both ends.
 */
#include "primes/PrimeState.h"

#include <gtest/gtest.h>

namespace {

struct VerdictCase {
    long double value;
    const char *sentence;
};

class JudgeFieldValue : public testing::TestWithParam<VerdictCase> {};

TEST_P(JudgeFieldValue, GivesTheSentence)
{
    PrimeState state;
    const Verdict verdict = state.JudgeFieldValue(GetParam().value);
    EXPECT_EQ(verdict.refusal, VerdictRefusal::None);
    EXPECT_EQ(verdict.sentence, GetParam().sentence);
}

// Fractions are cut toward zero, so -1.5 is judged as -1, and -0.5 as a plain 0 with no sign. 289,
// 323 and 361 are 17 * 17, 17 * 19 and 19 * 19, composites with no prime factor below 17.
INSTANTIATE_TEST_SUITE_P(Table, JudgeFieldValue, testing::Values(
    VerdictCase{-2147483648.0L, "-2147483648 n'est pas un nombre premier."},
    VerdictCase{-7, "-7 n'est pas un nombre premier."},
    VerdictCase{-1.5L, "-1 n'est pas un nombre premier."},
    VerdictCase{-0.5L, "0 n'est pas un nombre premier."},
    VerdictCase{0, "0 n'est pas un nombre premier."},
    VerdictCase{1, "1 n'est pas un nombre premier."},
    VerdictCase{2, "2 est un nombre premier."},
    VerdictCase{3, "3 est un nombre premier."},
    VerdictCase{5, "5 est un nombre premier."},
    VerdictCase{7, "7 est un nombre premier."},
    VerdictCase{7.9L, "7 est un nombre premier."},
    VerdictCase{11, "11 est un nombre premier."},
    VerdictCase{13, "13 est un nombre premier."},
    VerdictCase{17, "17 est un nombre premier."},
    VerdictCase{19, "19 est un nombre premier."},
    VerdictCase{289, "289 n'est pas un nombre premier."},
    VerdictCase{323, "323 n'est pas un nombre premier."},
    VerdictCase{361, "361 n'est pas un nombre premier."},
    VerdictCase{1000003, "1000003 est un nombre premier."},
    VerdictCase{2147483629, "2147483629 est un nombre premier."},
    VerdictCase{2147483646, "2147483646 n'est pas un nombre premier."},
    VerdictCase{2147483646.5L, "2147483646 n'est pas un nombre premier."}));

TEST(JudgeFieldValue, StoresTheTruncatedNumber)
{
    PrimeState state;
    state.JudgeFieldValue(-1.5L);
    EXPECT_EQ(state.TestedNumber, -1);
    state.JudgeFieldValue(2147483646.5L);
    EXPECT_EQ(state.TestedNumber, 2147483646);
}

struct RefusalCase {
    long double value;
    VerdictRefusal refusal;
};

class JudgeFieldValueRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(JudgeFieldValueRefuses, AndChangesNothing)
{
    PrimeState state;
    // A marker value, so that a write by a refused call would show.
    state.TestedNumber = 19;
    const Verdict verdict = state.JudgeFieldValue(GetParam().value);
    EXPECT_EQ(verdict.refusal, GetParam().refusal);
    EXPECT_TRUE(verdict.sentence.empty());
    EXPECT_EQ(state.TestedNumber, 19);
}

// -2147483648.5 would truncate to an admissible number, so the floor applies to the value before
// its fraction is dropped. Converting 1e30 to a 32-bit integer is undefined in C++, so the range
// has to be settled before the conversion.
INSTANTIATE_TEST_SUITE_P(Bounds, JudgeFieldValueRefuses, testing::Values(
    RefusalCase{2147483647.0L, VerdictRefusal::AboveCeiling},
    RefusalCase{2147483647.5L, VerdictRefusal::AboveCeiling},
    RefusalCase{4294967296.0L, VerdictRefusal::AboveCeiling},
    RefusalCase{1e30L, VerdictRefusal::AboveCeiling},
    RefusalCase{-2147483648.5L, VerdictRefusal::BelowFloor},
    RefusalCase{-2147483649.0L, VerdictRefusal::BelowFloor},
    RefusalCase{-1e30L, VerdictRefusal::BelowFloor}));

TEST(RefusalTexts, AreTheProgramsOwn)
{
    // C3 A9 is é in UTF-8. A hex escape takes in all the hex digits that follow it; here the p and
    // the m end it.
    EXPECT_STREQ(kRefusalCaption, "D\xC3\xA9passement m\xC3\xA9moire");
    EXPECT_STREQ(RefusalMessage(VerdictRefusal::AboveCeiling), "La valeur maximale admissible est 2147483646.");
    EXPECT_STREQ(RefusalMessage(VerdictRefusal::BelowFloor), "La valeur minimale admissible est -2147483648.");
}

} // namespace
