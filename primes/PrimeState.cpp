#include "primes/PrimeState.h"

#include "base/ListShape.h"
#include "base/MemoryLeft.h"
#include "base/Threads.h"
#include "primes/FieldNumber.h"
#include "primes/PrimeListText.h"
#include "primes/TrialDivision.h"

#include <algorithm>

namespace {
// The primes below the first candidate, as the list's entries.
constexpr const char kSeedText[] = "2 3 5 7 11 13 ";
// What a search takes beyond what the window holds: the counts that describe the list, the
// blocks of its text the pane reads and its threads' sieves (the list to the top limit took
// 21 MiB of resident memory more), and the stacks of its counting threads (a worker for each
// core) and of the worker it runs on, 8 MiB of address space each.
constexpr std::uint64_t kSearchMemory = std::uint64_t{24} << 20;
constexpr std::uint64_t kThreadStack = std::uint64_t{8} << 20;
} // namespace

void PrimeState::SearchPrimes()
{
    base::RefuseUnlessMemoryFor(kSearchMemory + (base::CoresGiven() + 1) * kThreadStack);
    Candidate = LastCandidate(Limit);
    // The seed text is the list of the primes below the first candidate: the description of
    // every prime up to the last candidate holds both.
    counted_ = std::make_shared<PrimeListText>(Candidate, counted_.get());
    Results.Describe(counted_);
}

void PrimeState::SearchPrimesReference()
{
    Candidate = kFirstCandidate;
    Results = kSeedText;
    AppendNumber(Candidate);
    WalkCandidates();
}

void PrimeState::WalkCandidates()
{
    const std::uint32_t limit = std::min(Limit, kTopLimit);
    while (Candidate <= limit) {
        Candidate += 2;
        CheckCandidate();
        Candidate += 4;
        CheckCandidate();
    }
}

void PrimeState::CheckCandidate()
{
    const std::uint32_t n = Candidate;
    if (n % 10 == 5) // its decimal text ends in 5
        return;
    if (n % 7 == 0 || n % 11 == 0 || n % 13 == 0)
        return;
    if (HasTrialDivisorReference(n))
        return;
    AppendNumber(n);
}

void PrimeState::AppendNumber(std::uint32_t number)
{
    AnsiString entry;
    base::AppendListEntry(entry, number);
    Results.Append(entry);
}

Verdict PrimeState::JudgeFieldValue(long double value)
{
    if (!(value < kVerdictCeiling))
        return {VerdictRefusal::AboveCeiling, {}};
    if (value < kVerdictFloor)
        return {VerdictRefusal::BelowFloor, {}};
    TestedNumber = static_cast<std::int32_t>(NumberFromField(value));
    return {VerdictRefusal::None, VerdictSentence(TestedNumber, IsPrimeVerdict(TestedNumber))};
}
