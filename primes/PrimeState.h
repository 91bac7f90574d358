#pragma once

#include "base/ListText.h"
#include "primes/PrimeListText.h"
#include "primes/Verdict.h"
#include "primes/WalkBounds.h"

#include <cstdint>

// The four fields that the main window shares with the arithmetic, and the arithmetic
// itself, free of any windowing call: the window sets the pane, the focus and the boxes.
class PrimeState {
public:
    std::uint32_t Candidate = 0;
    std::uint32_t Limit = 0;
    std::int32_t TestedNumber = 0;
    base::ListText Results;

    // Rebuilds Results for the current Limit: the seed text, then every prime up to the
    // walk's last candidate, described by one counting pass of the sieve rather than written
    // out. Candidate ends on that last candidate. Throws std::bad_alloc, changing nothing, when
    // the memory a search takes is not left.
    void SearchPrimes();

    // The same list by the walk of passes of two and the divisor test as first written:
    // the reference that the search is checked against, never called by the window.
    void SearchPrimesReference();

    // The passes of two candidates from the current Candidate on, while it is at most
    // the (capped) Limit.
    void WalkCandidates();

    // Examines Candidate and appends its entry (base/ListShape.h) to Results when it is prime.
    void CheckCandidate();

    // From a number field's value: refuses it, or stores TestedNumber and gives the sentence.
    Verdict JudgeFieldValue(long double value);

private:
    void AppendNumber(std::uint32_t number);

    // The last list described, whose counts the next search reuses.
    std::shared_ptr<const PrimeListText> counted_;
};
