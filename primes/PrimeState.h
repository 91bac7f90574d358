#pragma once

#include "AnsiString.h"
#include "DivisorTable.h"
#include "Verdict.h"

#include <cstdint>

// The largest limit whose last pass (c + 2 and c + 6) stays below 2^32: any larger limit
// is searched as this one, so the walk never wraps and always ends.
inline constexpr std::uint32_t kTopLimit = 4294967290u;

// The four fields that the main window shares with the arithmetic, and the arithmetic
// itself, free of any windowing call: the window sets the pane, the focus and the boxes.
class TPrimeState {
public:
    std::uint32_t Candidate = 0;
    std::uint32_t Limit = 0;
    std::int32_t TestedNumber = 0;
    AnsiString Results;

    // The trial divisors that CheckCandidate tests, shared by every candidate of a search.
    TDivisorTable Divisors;

    // Examines Candidate and appends it, with one space, to Results when it is prime.
    void CheckCandidate();

    // Rebuilds Results from the seed text for the current Limit.
    void SearchPrimes();

    // The passes of two candidates from the current Candidate on, while it is at most
    // the (capped) Limit.
    void WalkCandidates();

    // From a number field's value: refuses it, or stores TestedNumber and gives the sentence.
    Verdict JudgeFieldValue(long double value);
};
