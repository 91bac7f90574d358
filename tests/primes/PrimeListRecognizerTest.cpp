// A text read from a file is described where it is the list of primes, byte for byte: a whole
// list or a stretch of one, or the start and the end of one edited in one place (changed, cut
// short, run on, a number left out), around the edit, which is held; any other text is held.
// A long list in a kept file is read where it lies until it is described.
#include "base/KeptBytesRecognizer.h"
#include "base/KeptUntilDescribed.h"
#include "primes/PrimeListRecognizer.h"
#include "primes/PrimeListText.h"
#include "tests/primes/ExpectedList.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Past twice the size worth describing, so that either half of it is worth it.
constexpr std::uint32_t kLimit = 6000000;

// Sieved once, on the first call, and shared by the cases; each one edits its own copy.
const std::string &List()
{
    static const std::string list = SieveList(kLimit);
    return list;
}

struct TextCase {
    std::string name;
    std::function<std::string()> make;
    std::function<std::size_t(const std::string &text)> held;   // how many of its bytes are held
};

class PrimeListRecognizerOfText : public testing::TestWithParam<TextCase> {};

TEST_P(PrimeListRecognizerOfText, DescribesTheListsStartAndEndAndHoldsTheRest)
{
    const std::string text = GetParam().make();
    std::size_t described = 0;
    std::size_t after = 0;
    for (const base::DescribedStretch &stretch : PrimeListRecognizer().Describe(text)) {
        ASSERT_GE(stretch.at, after) << "in order and apart";
        ASSERT_LE(stretch.at + stretch.length, text.size());
        std::string read(stretch.length, '\0');
        stretch.text->Read(stretch.from, read.size(), read.data());
        EXPECT_TRUE(read == text.substr(stretch.at, stretch.length)) << "the stretch at " << stretch.at;
        described += stretch.length;
        after = stretch.at + stretch.length;
    }
    EXPECT_EQ(text.size() - described, GetParam().held(text));
}

std::size_t None(const std::string &) { return 0; }
std::size_t All(const std::string &text) { return text.size(); }

INSTANTIATE_TEST_SUITE_P(
    Texts, PrimeListRecognizerOfText,
    testing::Values(
        TextCase{"TheWholeList", [] { return List(); }, None},
        TextCase{"OneDigitChangedInTheMiddle", [] { std::string text = List(); text[text.size() / 2 + 1] ^= 1; return text; },
                 [](const std::string &) { return std::size_t(1); }},
        // The start that is the list's is too short to be worth describing; the rest is the list's end.
        TextCase{"ANumberLeftOutNearTheStart", [] { std::string text = List(); return text.erase(text.find(" 1009 ") + 1, 5); },
                 [](const std::string &text) { return text.find(" 1013 "); }},
        TextCase{"ANumberLeftOutInTheMiddle",
                 [] {
                     std::string text = List();
                     const std::size_t middle = text.find(' ', text.size() / 2) + 1;
                     return text.erase(middle, text.find(' ', middle) + 1 - middle);
                 },
                 [](const std::string &) { return std::size_t(0); }},
        // Edited in two places, each stretch around the edits worth describing: only the edits are
        // held, "abc" each time, for the space after it is the list's own.
        TextCase{"EditedInTwoPlaces",
                 [] {
                     std::string text = List();
                     for (const std::size_t third : {2, 1})
                         text.insert(text.find(' ', text.size() * third / 3) + 1, "abc ");
                     return text;
                 },
                 [](const std::string &) { return std::size_t(2 * 3); }},
        TextCase{"CutInsideTheLastNumber", [] { return List().substr(0, List().size() - 3); },
                 [](const std::string &text) { return text.size() - (text.rfind(' ') + 1); }},
        TextCase{"TextTypedAfterIt", [] { return List() + "abc "; }, [](const std::string &) { return std::size_t(4); }},
        TextCase{"ANumberThatIsNoPrimeAfterIt", [] { return List() + "6000000 "; },
                 [](const std::string &) { return std::size_t(8); }},
        TextCase{"EndingPastTwoToThe32", [] { return List() + "99999999999 "; },
                 [](const std::string &) { return std::size_t(12); }},
        TextCase{"TextTypedBeforeIt", [] { return "abc " + List(); }, [](const std::string &) { return std::size_t(4); }},
        // A paragraph of a list broken in several, from the space before a number or from the number.
        TextCase{"AStretchOfIt", [] { return List().substr(List().find(" 1000003 "), 2000000); }, None},
        TextCase{"AStretchOfItFromANumber", [] { return List().substr(List().find(" 1000003 ") + 1); }, None},
        TextCase{"AStretchOfItFromInsideANumber", [] { return List().substr(List().find(" 1000003 ") + 3) + "z"; },
                 [](const std::string &) { return std::size_t(1); }},
        TextCase{"NoListAfterItsStart", [] { return "2 3 5 7 " + std::string(2 << 20, 'x') + " 11 "; }, All},
        TextCase{"TooShortToBeWorthIt", [] { return SieveList(1000); }, All}),
    CaseName());

TEST(PrimeListText, EqualsOnlyItsOwnTextWhateverTheBlockAStrayByteFallsIn)
{
    constexpr std::uint64_t kSmallBlocks = 4096;
    const std::string expected = SieveList(100003);
    const PrimeListText list(100003, nullptr, kSmallBlocks);
    EXPECT_TRUE(list.Equals(expected));
    EXPECT_FALSE(list.Equals(expected.substr(1)));
    for (const std::size_t at : {std::size_t(0), std::size_t(4096), expected.size() / 3, expected.size() - 1}) {
        std::string changed = expected;
        changed[at] = 'x';
        EXPECT_FALSE(list.Equals(changed)) << "a stray byte at " << at;
    }
}

// Past the length described aside, in a file that is kept: the run reads as the file until the
// list is found in it, then from the list where it is the list, and from the file elsewhere.
TEST(PrimeListRecognizer, DescribesALongKeptListAsideWhileItIsReadFromTheFile)
{
    static const std::string list = SieveList(32000000);
    ASSERT_GT(list.size(), base::KeptBytesRecognizer::kDescribedAsidePast);
    std::string edited = list;
    edited[edited.size() / 2 + 1] ^= 1;
    for (const std::string *file : {&list, static_cast<const std::string *>(&edited)}) {
        auto kept = std::make_shared<const base::KeptBytes>(*file, nullptr);
        const std::weak_ptr<const base::KeptBytes> keptSeen = kept;
        const PrimeListRecognizer primeLists;
        std::vector<base::DescribedStretch> stretches = base::KeptBytesRecognizer(&primeLists, std::move(kept)).Describe(*file);
        ASSERT_EQ(stretches.size(), 1u);
        const auto run = std::dynamic_pointer_cast<const base::KeptUntilDescribed>(stretches.front().text);
        ASSERT_TRUE(run);
        stretches.clear();
        const bool edit = file == &edited;
        EXPECT_EQ(run->WaitUntilDescribed(), edit) << "the file is still read where it was edited";
        EXPECT_EQ(keptSeen.expired(), !edit);
        std::string read(file->size(), '\0');
        run->ReadLong(0, read.size(), read.data());
        EXPECT_TRUE(read == *file);
        const std::optional<base::NumberRun> numbers = run->NumbersFrom(0);
        ASSERT_TRUE(numbers);
        EXPECT_EQ(numbers->digits, 1);
        EXPECT_EQ(numbers->count, 4);
    }
}

} // namespace
