#include "Verdict.h"

#include "DecimalText.h"
#include "TrialDivision.h"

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
    return !HasTrialDivisor(static_cast<std::uint32_t>(n));
}

AnsiString VerdictSentence(std::int32_t n, bool prime)
{
    AnsiString sentence;
    AppendSigned(sentence, n);
    sentence += prime ? " est un nombre premier." : " n'est pas un nombre premier.";
    return sentence;
}
