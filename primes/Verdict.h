#pragma once

#include "base/AnsiString.h"

#include <cstdint>

// Values the verdict will not judge: at or above the ceiling, or below the floor (whose
// 32-bit truncation would be a number the user never typed).
enum class VerdictRefusal { None, AboveCeiling, BelowFloor };

struct Verdict {
    VerdictRefusal refusal = VerdictRefusal::None;
    AnsiString sentence; // empty when refused
};

inline constexpr long double kVerdictCeiling = 2147483647.0L; // first value refused
inline constexpr long double kVerdictFloor = -2147483648.0L;  // last value accepted

// The texts of the refusal box, in UTF-8.
inline constexpr const char *kRefusalCaption = "Dépassement mémoire";
inline constexpr const char *kCeilingMessage = "La valeur maximale admissible est 2147483646.";
inline constexpr const char *kFloorMessage = "La valeur minimale admissible est -2147483648.";

const char *RefusalMessage(VerdictRefusal refusal);

// Whether the verdict calls n prime: the small primes by name, then the cheap divisors,
// then the divisors from 17 on, by the given form of the divisor test (TrialDivision.h).
template <typename TrialDivisorTest>
bool IsPrimeVerdictWith(std::int32_t n, TrialDivisorTest hasTrialDivisor)
{
    if (n < 2)
        return false;
    switch (n) {
    case 2: case 3: case 5: case 7: case 11: case 13: case 17:
        return true;
    default:
        break;
    }
    if (n % 2 == 0 || n % 3 == 0 || n % 5 == 0 || n % 7 == 0 || n % 11 == 0 || n % 13 == 0)
        return false;
    return !hasTrialDivisor(static_cast<std::uint32_t>(n));
}

// The same, by the fast form of the divisor test.
bool IsPrimeVerdict(std::int32_t n);

// "n est un nombre premier." or "n n'est pas un nombre premier."
AnsiString VerdictSentence(std::int32_t n, bool prime);
