// A text read from a file is described when it is a whole list of primes from 2, byte for byte,
// and held otherwise: a list edited anywhere, cut short, run on, or ending past 2^32.
#include "primes/PrimeListRecognizer.h"
#include "primes/PrimeListText.h"
#include "tests/primes/ExpectedList.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Past the size worth describing.
constexpr std::uint32_t kLimit = 3000000;

// Sieved once, on the first call, and shared by the cases; each one edits its own copy.
const std::string &List()
{
    static const std::string list = SieveList(kLimit);
    return list;
}

struct TextCase {
    std::string name;
    // A function rather than a string, so that the sieve runs inside the test and not while the
    // cases are registered.
    std::function<std::string()> make;
    bool described;
};

class PrimeListRecognizer : public testing::TestWithParam<TextCase> {};

TEST_P(PrimeListRecognizer, DescribesOnlyAWholeList)
{
    const std::string text = GetParam().make();
    const std::shared_ptr<const base::DescribedText> described = TPrimeListRecognizer().Describe(text);
    // Stops here on a wrong verdict, so that the read below never goes through a null pointer.
    ASSERT_EQ(described != nullptr, GetParam().described);
    if (!described)
        return;
    // Being described is not enough: the description must also give back the same bytes over the
    // full length.
    std::string read(text.size(), '\0');
    described->Read(0, read.size(), read.data());
    EXPECT_EQ(read, text);
}

// Each false case breaks one property. Flipping the lowest bit of a digit gives another digit, so
// the text still looks like numbers. Erasing five characters takes out "1009 " and leaves single
// spaces around the gap. The cut drops the last space and two digits. SieveList(1000) is a correct
// list, refused for its size alone.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrimeListRecognizer,
    testing::Values(
        TextCase{"TheWholeList", [] { return List(); }, true},
        TextCase{"OneDigitChangedInTheMiddle", [] { std::string text = List(); text[text.size() / 2 + 1] ^= 1; return text; },
                 false},
        TextCase{"ANumberLeftOut", [] { std::string text = List(); return text.erase(text.find(" 1009 ") + 1, 5); }, false},
        TextCase{"CutInsideTheLastNumber", [] { return List().substr(0, List().size() - 3); }, false},
        TextCase{"TextTypedAfterIt", [] { return List() + "abc "; }, false},
        TextCase{"ANumberThatIsNoPrimeAfterIt", [] { return List() + "3000000 "; }, false},
        TextCase{"EndingPastTwoToThe32", [] { return List() + "99999999999 "; }, false},
        TextCase{"TooShortToBeWorthIt", [] { return SieveList(1000); }, false}),
    CaseName());

TEST(PrimeListText, EqualsOnlyItsOwnTextWhateverTheBlockAStrayByteFallsIn)
{
    constexpr std::uint64_t kSmallBlocks = 4096;
    const std::string expected = SieveList(100003);
    const TPrimeListText list(100003, nullptr, kSmallBlocks);
    EXPECT_TRUE(list.Equals(expected));
    // One byte short, so the length alone already differs from the list's.
    EXPECT_FALSE(list.Equals(expected.substr(1)));
    // The first and last bytes are included because a comparison that goes block by block can miss
    // its ends. The last byte is the space after the final number. No list contains an x, so each
    // change is a real difference.
    for (const std::size_t at : {std::size_t(0), std::size_t(4096), expected.size() / 3, expected.size() - 1}) {
        std::string changed = expected;
        changed[at] = 'x';
        EXPECT_FALSE(list.Equals(changed)) << "a stray byte at " << at;
    }
}

} // namespace
