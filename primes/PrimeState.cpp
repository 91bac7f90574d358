#include "PrimeState.h"

#include "DecimalText.h"
#include "FieldNumber.h"
#include "ListLength.h"

#include <algorithm>

namespace {
constexpr const char kSeedText[] = "2 3 5 7 11 13 ";
}

void TPrimeState::CheckCandidate()
{
    const std::uint32_t n = Candidate;
    if (n % 10 == 5) // its decimal text ends in 5
        return;
    if (n % 7 == 0 || n % 11 == 0 || n % 13 == 0)
        return;
    if (Divisors.HasTrialDivisor(n))
        return;
    AppendUnsigned(Results, n);
    Results.push_back(' ');
}

void TPrimeState::WalkCandidates()
{
    const std::uint32_t limit = std::min(Limit, kTopLimit);
    // The last pass examines at most 6 past the limit.
    Divisors.ReserveFor(std::uint64_t{limit} + 6);
    while (Candidate <= limit) {
        Candidate += 2;
        CheckCandidate();
        Candidate += 4;
        CheckCandidate();
    }
}

void TPrimeState::SearchPrimes()
{
    Candidate = 17;
    Results.reserve(EstimatedListLength(std::min(Limit, kTopLimit)));
    Results = kSeedText;
    AppendUnsigned(Results, Candidate);
    Results.push_back(' ');
    WalkCandidates();
}

Verdict TPrimeState::JudgeFieldValue(long double value)
{
    if (!(value < kVerdictCeiling))
        return {VerdictRefusal::AboveCeiling, {}};
    if (value < kVerdictFloor)
        return {VerdictRefusal::BelowFloor, {}};
    TestedNumber = static_cast<std::int32_t>(NumberFromField(value));
    return {VerdictRefusal::None, VerdictSentence(TestedNumber, IsPrimeVerdict(TestedNumber))};
}
