// A long kept run reads as its bytes before its description is found, after it, and where the
// description does not reach; what is described no longer needs the kept bytes.
#include "base/KeptUntilDescribed.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

// Entries of two digits, "10 11 ... 99 ", as a list of numbers of one length.
const std::string kEntries = [] {
    std::string entries;
    for (int number = 10; number < 100; ++number)
        entries += std::to_string(number) + ' ';
    return entries;
}();

// A text made as it is read; entries of two digits tell their numbers.
class Made final : public base::DescribedText {
public:
    explicit Made(std::string text) : text_(std::move(text)) {}
    std::int64_t Length() const override { return std::int64_t(text_.size()); }
    void Read(std::int64_t from, std::size_t length, char *out) const override { text_.copy(out, length, std::size_t(from)); }
    std::optional<base::NumberRun> NumbersFrom(std::int64_t at) const override
    {
        if (text_ != kEntries || at % 3 != 0)
            return std::nullopt;
        return base::NumberRun{at, 2, (Length() - at) / 3};
    }

private:
    std::string text_;
};

// What a file's keeper says of it: bytes lost from `intact` on.
class Keeper final : public base::BytesKeeper {
public:
    explicit Keeper(std::int64_t intact) : intact_(intact) {}
    bool Reserve() override { return true; }
    std::int64_t IntactLength() const override { return intact_; }

private:
    std::int64_t intact_;
};

// Describes the stretches it is given once let go, as a list's recognizer would.
class Gated final : public base::TextRecognizer {
public:
    explicit Gated(std::vector<base::DescribedStretch> stretches, bool fails = false)
        : stretches_(std::move(stretches)), fails_(fails)
    {
    }
    std::vector<base::DescribedStretch> Describe(std::string_view) const override
    {
        ++asked;
        gate.wait();
        if (fails_)
            throw std::runtime_error("no description");
        return stretches_;
    }
    void LetGo() { open_.set_value(); }

    mutable std::atomic<int> asked{0};
    std::promise<void> open_;
    std::shared_future<void> gate = open_.get_future().share();

private:
    std::vector<base::DescribedStretch> stretches_;
    bool fails_;
};

// The file: a line before the entries, the entries, a line after.
const std::string kFile = "avant\n" + kEntries + "apres";
constexpr std::int64_t kRunAt = 6;   // the run offered: the entries and what follows them
const auto kRunLength = std::int64_t(kEntries.size() + 5);
const auto kList = std::make_shared<const Made>(kEntries);
const auto kAfter = std::make_shared<const Made>("apres");

std::string ReadAll(const base::DescribedText &text, bool longRead)
{
    std::string read(std::size_t(text.Length()), '\0');
    // In pieces that cross from one part to the next.
    for (std::int64_t at = 0; at < text.Length(); at += 7) {
        const auto length = std::size_t(std::min<std::int64_t>(7, text.Length() - at));
        if (longRead)
            text.ReadLong(at, length, read.data() + at);
        else
            text.Read(at, length, read.data() + at);
    }
    return read;
}

struct Described {
    const char *name;
    std::vector<base::DescribedStretch> stretches;   // within the run
    bool keptStillRead;
};

std::ostream &operator<<(std::ostream &out, const Described &c) { return out << c.name; }

class KeptUntilDescribedCases : public testing::TestWithParam<Described> {};

TEST_P(KeptUntilDescribedCases, ReadsAsTheKeptBytesBeforeAndAfter)
{
    auto kept = std::make_shared<const base::KeptBytes>(kFile, std::make_shared<Keeper>(std::int64_t(kFile.size())));
    const std::weak_ptr<const base::KeptBytes> keptSeen = kept;
    Gated recognizer(GetParam().stretches);
    const base::KeptUntilDescribed run(recognizer, std::move(kept), kRunAt, kRunLength);
    const std::string expected = kFile.substr(std::size_t(kRunAt));
    EXPECT_EQ(ReadAll(run, false), expected);
    EXPECT_FALSE(run.NumbersFrom(0));
    recognizer.LetGo();
    EXPECT_EQ(run.WaitUntilDescribed(), GetParam().keptStillRead);
    EXPECT_EQ(keptSeen.expired(), !GetParam().keptStillRead);
    EXPECT_EQ(ReadAll(run, false), expected);
    EXPECT_EQ(ReadAll(run, true), expected);
    EXPECT_EQ(recognizer.asked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Stretches, KeptUntilDescribedCases,
    testing::Values(Described{"NoneFound", {}, true},
                    Described{"TheEntries", {{kList, 0, 0, kEntries.size()}}, true},
                    Described{"TheWholeRun", {{kList, 0, 0, kEntries.size()}, {kAfter, kEntries.size(), 0, 5}}, false}),
    [](const testing::TestParamInfo<Described> &caseInfo) { return std::string(caseInfo.param.name); });

TEST(KeptUntilDescribed, TellsTheNumbersOnlyWhereTheDescriptionReaches)
{
    // The description is longer than the stretch it describes: an edit cut the list there.
    const std::size_t entries = 10;
    Gated recognizer({{kList, 3, 0, entries * 3 - 1}});
    const base::KeptUntilDescribed run(recognizer, std::make_shared<const base::KeptBytes>(kFile, nullptr), 0,
                                       std::int64_t(kFile.size()));
    recognizer.LetGo();
    run.WaitUntilDescribed();
    const struct {
        std::int64_t at;
        std::optional<std::int64_t> count;
    } cases[] = {{0, std::nullopt}, {3, entries}, {6, entries - 1}, {4, std::nullopt}, {3 + 3 * std::int64_t(entries) - 3, 1},
                 {3 + 3 * std::int64_t(entries), std::nullopt}};
    for (const auto &c : cases) {
        const std::optional<base::NumberRun> numbers = run.NumbersFrom(c.at);
        ASSERT_EQ(numbers.has_value(), c.count.has_value()) << c.at;
        if (numbers) {
            EXPECT_EQ(numbers->start, c.at);
            EXPECT_EQ(numbers->digits, 2);
            EXPECT_EQ(numbers->count, *c.count) << c.at;
        }
    }
}

TEST(KeptUntilDescribed, WhatIsDescribedStaysWhenTheKeptBytesAreLost)
{
    Gated recognizer({{kList, 0, 0, kEntries.size()}});
    const base::KeptUntilDescribed run(recognizer, std::make_shared<const base::KeptBytes>(kFile, std::make_shared<Keeper>(0)),
                                       kRunAt, kRunLength);
    EXPECT_FALSE(run.Intact(0, 1));
    recognizer.LetGo();
    run.WaitUntilDescribed();
    EXPECT_TRUE(run.Intact(0, std::int64_t(kEntries.size())));
    EXPECT_FALSE(run.Intact(0, kRunLength));
}

TEST(KeptUntilDescribed, ARecognizerThatFailsLeavesTheRunKept)
{
    Gated recognizer({{kList, 0, 0, kEntries.size()}}, true);
    const base::KeptUntilDescribed run(recognizer, std::make_shared<const base::KeptBytes>(kFile, nullptr), kRunAt, kRunLength);
    recognizer.LetGo();
    EXPECT_TRUE(run.WaitUntilDescribed());
    EXPECT_EQ(ReadAll(run, false), kFile.substr(std::size_t(kRunAt)));
    EXPECT_FALSE(run.NumbersFrom(0));
}

} // namespace
