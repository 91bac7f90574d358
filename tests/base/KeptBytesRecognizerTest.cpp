// Long runs of kept bytes are referred to between what the first recognizer describes; short
// runs, and bytes that are not the kept ones, are left to be held.
#include "base/KeptBytesRecognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every size below is built from the recognizer's own threshold, so the cases keep their meaning
// if it changes: a run of kLong bytes is just long enough to be referred to, one of kLong - 1 is
// not.
constexpr std::size_t kLong = base::KeptBytesRecognizer::kReferredAtLeast;

// Describes the stretches it is given, as a list's recognizer would.
class Given : public base::TextRecognizer {
public:
    explicit Given(std::vector<std::pair<std::size_t, std::size_t>> stretches) : stretches_(std::move(stretches)) {}
    // Ignores the bytes it is shown. Each stretch starts at 0 in `list`, whose text is empty: the
    // tests compare its pointer and never read through it.
    std::vector<base::DescribedStretch> Describe(std::string_view) const override
    {
        std::vector<base::DescribedStretch> described;
        for (const auto &[at, length] : stretches_)
            described.push_back({list, at, 0, length});
        return described;
    }
    const std::shared_ptr<const base::DescribedText> list = std::make_shared<base::KeptBytes>("", nullptr);

private:
    std::vector<std::pair<std::size_t, std::size_t>> stretches_;
};

struct Stretch {
    std::size_t at;
    std::size_t length;
    // Told by pointer identity with the kept text, not by content.
    bool kept;   // referred to in the kept bytes, or from the first recognizer
    bool operator==(const Stretch &) const = default;
};

struct RecognizerCase {
    const char *name;
    std::size_t from, length;   // the bytes offered, within the kept ones
    std::vector<std::pair<std::size_t, std::size_t>> first;
    std::vector<Stretch> expected;
};

std::ostream &operator<<(std::ostream &out, const RecognizerCase &c) { return out << c.name; }

class KeptBytesRecognizerCases : public testing::TestWithParam<RecognizerCase> {};

TEST_P(KeptBytesRecognizerCases, RefersToTheLongRunsBetweenWhatIsDescribed)
{
    // One repeated letter makes all places look alike, so a wrong offset shows only in the check
    // of `from` below.
    const std::string file(5 * kLong, 'a');
    const auto kept = std::make_shared<base::KeptBytes>(file, nullptr);
    const Given first(GetParam().first);
    const base::KeptBytesRecognizer recognizer(&first, kept);
    // Cut from a view, not from the string: std::string::substr would copy, and the bytes offered
    // would no longer lie within `file`.
    const std::string_view offered = std::string_view(file).substr(GetParam().from, GetParam().length);
    std::vector<Stretch> got;
    for (const base::DescribedStretch &stretch : recognizer.Describe(offered)) {
        got.push_back({stretch.at, stretch.length, stretch.text == kept});
        // `at` counts from the start of the bytes offered, `from` from the start of the kept ones:
        // offered from 3, the run at kLong + 10 must refer to kLong + 13.
        if (stretch.text == kept) {
            EXPECT_EQ(stretch.from, std::int64_t(GetParam().from + stretch.at));
        }
    }
    EXPECT_EQ(got, GetParam().expected);
}

// In ShortGapsHeld the stretches cover 1 to kLong and kLong + 2 to the end, leaving one byte at 0
// and one at kLong + 1, both too short to refer to.
INSTANTIATE_TEST_SUITE_P(
    Runs, KeptBytesRecognizerCases,
    testing::Values(RecognizerCase{"Whole", 0, 5 * kLong, {}, {{0, 5 * kLong, true}}},
                    RecognizerCase{"ALongRunInside", 7, kLong, {}, {{0, kLong, true}}},
                    RecognizerCase{"TooShort", 0, kLong - 1, {}, {}},
                    RecognizerCase{"AroundADescribedStretch", 3, 4 * kLong, {{kLong, 10}},
                                   {{0, kLong, true}, {kLong, 10, false}, {kLong + 10, 3 * kLong - 10, true}}},
                    RecognizerCase{"ShortGapsHeld", 0, 2 * kLong, {{1, kLong}, {kLong + 2, kLong - 2}},
                                   {{1, kLong, false}, {kLong + 2, kLong - 2, false}}}),
    [](const testing::TestParamInfo<RecognizerCase> &caseInfo) { return std::string(caseInfo.param.name); });

TEST(KeptBytesRecognizer, LeavesBytesThatAreNotTheKeptOnesToTheFirst)
{
    const std::string file(2 * kLong, 'a');
    // Equal to `file` in every character, so only where the bytes lie can tell the two apart.
    const std::string elsewhere(2 * kLong, 'a');
    const Given first({{0, 5}});
    const base::KeptBytesRecognizer recognizer(&first, std::make_shared<base::KeptBytes>(file, nullptr));
    const std::vector<base::DescribedStretch> described = recognizer.Describe(elsewhere);
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0].text, first.list);
}

} // namespace
