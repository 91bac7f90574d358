/*
 * Decides whether a number has a divisor among the trial divisors, keeping a table of inverses and
 * thresholds that grows with the numbers asked about, up to a fixed cap. Divisors within the table
 * go to the inverse kernel, the ones past the cap to the quotient kernel. Without kernels the
 * reference routine answers instead and the table stays empty.
 */
#include "DivisorTable.h"

#include "DivisorKernels.h"
#include "TrialDivision.h"

#include <algorithm>

namespace {

std::uint32_t DivisorAt(std::size_t index)
{
    return kFirstTrialDivisor + 2 * static_cast<std::uint32_t>(index);
}

// Newton's iteration doubles the correct low bits of an inverse modulo 2^32; 3d xor 2 is
// right in its low 5 bits for any odd d, so three steps give all 32.
std::uint32_t InverseModulo2To32(std::uint32_t odd)
{
    // For 17: 51 xor 2 is 49, and 17 * 49 = 833, which is 1 modulo 32.
    std::uint32_t inverse = (3 * odd) ^ 2;
    for (int step = 0; step < 3; ++step)
        inverse *= 2 - odd * inverse;
    return inverse;
}

} // namespace

TDivisorTable::TDivisorTable() : TDivisorTable(&FastestDivisorKernels(), kMaxEntries) {}

TDivisorTable::TDivisorTable(const TDivisorKernels &kernels, std::size_t maxEntries)
    : TDivisorTable(&kernels, maxEntries)
{
}

TDivisorTable::TDivisorTable(const TDivisorKernels *kernels, std::size_t maxEntries)
    : Kernels(kernels), MaxEntries(std::min(maxEntries, kMaxEntries))
{
}

TDivisorTable TDivisorTable::PlainReference()
{
    // Null kernels select the reference routine; a cap of 0 makes ReserveFor set no room aside.
    return TDivisorTable(nullptr, 0);
}

void TDivisorTable::ReserveFor(std::uint64_t largestCandidate)
{
    // Optional: it only sets room aside, and HasTrialDivisor still fills the entries as needed.
    const std::size_t entries = std::min(TrialDivisorCount(largestCandidate), MaxEntries);
    Inverses.reserve(entries);
    Thresholds.reserve(entries);
}

bool TDivisorTable::HasTrialDivisor(std::uint32_t n)
{
    if (Kernels == nullptr)
        return HasTrialDivisorReference(n);
    const std::size_t count = TrialDivisorCount(n);
    const std::size_t inTable = std::min(count, MaxEntries);
    if (inTable > Inverses.size())
        GrowTo(inTable);
    // The vectors must hold inTable entries by now, because the kernel reads that far.
    if (Kernels->AnyDivisorByInverse(n, Inverses.data(), Thresholds.data(), inTable))
        return true;
    return count > inTable && Kernels->AnyDivisorByQuotient(n, DivisorAt(inTable), count - inTable);
}

std::size_t TDivisorTable::CapacityBytes() const
{
    return (Inverses.capacity() + Thresholds.capacity()) * sizeof(std::uint32_t);
}

void TDivisorTable::GrowTo(std::size_t entries)
{
    if (entries > Inverses.capacity()) {
        // Doubling keeps growth cheap; the cap keeps it bounded.
        const std::size_t room = std::min(std::max(entries, 2 * Inverses.capacity()), MaxEntries);
        Inverses.reserve(room);
        Thresholds.reserve(room);
    }
    // Earlier entries stay valid, as each depends on its divisor alone.
    const std::size_t from = Inverses.size();
    Inverses.resize(entries);
    Thresholds.resize(entries);
    for (std::size_t index = from; index < entries; ++index) {
        const std::uint32_t divisor = DivisorAt(index);
        Inverses[index] = InverseModulo2To32(divisor);
        // The largest possible whole quotient: 252645135 for 17.
        Thresholds[index] = UINT32_MAX / divisor;
    }
}
