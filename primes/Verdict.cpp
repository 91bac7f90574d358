/*
 * Turns a number into its verdict and sentence, and a refusal into the message to show.
 */
#include "primes/Verdict.h"

#include "primes/DecimalText.h"
#include "primes/TrialDivision.h"

const char *RefusalMessage(VerdictRefusal refusal)
{
    switch (refusal) {
    case VerdictRefusal::AboveCeiling:
        return kCeilingMessage;
    case VerdictRefusal::BelowFloor:
        return kFloorMessage;
    case VerdictRefusal::None:
        break;
    }
    return "";
}

bool IsPrimeVerdict(std::int32_t n)
{
    // The prime-only test fits here because the template has already settled every n below 19 and
    // every multiple of 2 to 13.
    return IsPrimeVerdictWith(n, HasTrialDivisor);
}

AnsiString VerdictSentence(std::int32_t n, bool prime)
{
    AnsiString sentence;
    AppendSigned(sentence, n);
    sentence += prime ? " est un nombre premier." : " n'est pas un nombre premier.";
    return sentence;
}
