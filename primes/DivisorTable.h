#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TDivisorKernels;

// The divisor test of a search: for each trial divisor d = 17 + 2i, its inverse modulo 2^32
// and (2^32 - 1) / d, computed once and shared by every candidate, so that a divisibility
// test is one multiplication and one comparison. The table grows with the candidates up to
// its cap; the divisors beyond, which only candidates past 268 million need, are tested by
// exact quotients.
class TDivisorTable {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
    static constexpr std::size_t kMaxEntries = kMaxBytes / (2 * sizeof(std::uint32_t));

    // With the fastest kernels this processor runs.
    TDivisorTable();
    // With the given kernels, and a smaller cap for tests that cross it.
    explicit TDivisorTable(const TDivisorKernels &kernels, std::size_t maxEntries = kMaxEntries);
    // No table at all: the plain hardware-division loop, the reference to compare with.
    static TDivisorTable PlainReference();

    // Sets the room aside at once for candidates up to `largestCandidate`, within the cap,
    // so that a search never copies the table.
    void ReserveFor(std::uint64_t largestCandidate);

    // The answer of HasTrialDivisorReference(n).
    bool HasTrialDivisor(std::uint32_t n);

    std::size_t CapacityBytes() const;

private:
    TDivisorTable(const TDivisorKernels *kernels, std::size_t maxEntries);
    void GrowTo(std::size_t entries);

    const TDivisorKernels *Kernels; // null for the plain reference
    std::size_t MaxEntries;
    std::vector<std::uint32_t> Inverses;
    std::vector<std::uint32_t> Thresholds;
};
