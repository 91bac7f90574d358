// The pane's line count, built a chunk at a time and resumed after edits, agrees with one
// layout of the whole document from its start, line for line; a described list breaks by
// arithmetic into the lines its text breaks into character by character.
#include "pane/layout/Fonts.h"
#include "pane/layout/LineBreaker.h"
#include "pane/layout/LineIndex.h"
#include "pane/store/DocumentBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

using pane::Position;

class PaneLines : public testing::Test {
protected:
    PaneLines()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        fonts_.SetBase(font);
        fonts_.SetFormats(&document_.Formats());
        breaker_.SetWidth(400);
        // The index follows the document's edits as its owner tells it of them.
        document_.AddListener(&layout_);
    }
    ~PaneLines() override { document_.RemoveListener(&layout_); }

    // Every line start, from one walk through the whole document.
    std::vector<Position> AllLineStarts() { return LineStartsOf(breaker_); }

    static std::vector<Position> LineStartsOf(pane::layout::LineBreaker &breaker)
    {
        std::vector<Position> starts;
        breaker.ForEachLine(0, [&](const pane::layout::LineSpan &line) {
            starts.push_back(line.start);
            return true;
        });
        return starts;
    }

    void Settle()
    {
        while (layout_.CountSome(std::chrono::milliseconds(50))) {
        }
    }

    void ExpectCountsMatchAWholeLayout(std::mt19937 &random) { ExpectCountsMatch(AllLineStarts(), random); }

    void ExpectCountsMatch(const std::vector<Position> &starts, std::mt19937 &random)
    {
        Settle();
        layout_.CheckInvariants();
        ASSERT_EQ(layout_.LineCount(), std::int64_t(starts.size()));
        for (int probe = 0; probe < 200; ++probe) {
            const std::size_t index = random() % starts.size();
            EXPECT_EQ(layout_.LineNumbered(std::int64_t(index)).start, starts[index]) << "line " << index;
            const Position end = index + 1 < starts.size() ? starts[index + 1] : document_.Length() + 1;
            const Position at = starts[index] + Position(random() % std::uint64_t(std::max<Position>(end - starts[index], 1)));
            const pane::layout::LineIndex::LinePlace place = layout_.LineAt(std::min(at, document_.Length()));
            EXPECT_EQ(place.start, starts[index]) << "position " << at;
            EXPECT_EQ(place.index, std::int64_t(index)) << "position " << at;
        }
    }

    pane::store::Document document_;
    pane::layout::Fonts fonts_;
    pane::layout::LineBreaker breaker_{document_, fonts_};
    pane::layout::LineIndex layout_{document_, breaker_};
};

// A list as the search writes it: numbers from `first` up, each with its space.
std::string OddNumbers(int first, std::size_t length)
{
    std::string list;
    for (int n = first; list.size() < length; n += 2)
        list += std::to_string(n) + ' ';
    return list;
}

pane::store::Document ListDocument(int first, std::size_t length)
{
    pane::store::DocumentBuilder builder;
    builder.AppendWindows1252(OddNumbers(first, length), pane::store::FormatTable::kPaneFormat);
    return builder.Finish();
}

// A list, short paragraphs, tabs, a line separator, a word longer than a line, and a
// paragraph in a script that Qt shapes whole.
pane::store::Document MixedDocument()
{
    pane::store::DocumentBuilder builder;
    builder.AppendWindows1252(OddNumbers(3, 300000), pane::store::FormatTable::kPaneFormat);
    builder.AppendParagraphBreak(pane::store::FormatTable::kPaneFormat);
    pane::store::CharFormat big;
    big.halfPoints = 40;
    big.bold = true;
    builder.Append(u"Titre\tgras\u2028suite", builder.Intern(big));
    for (int i = 0; i < 2000; ++i) {
        builder.AppendParagraphBreak(pane::store::FormatTable::kPaneFormat);
        builder.AppendWindows1252(std::string(std::size_t(i % 97), 'x') + " fin", pane::store::FormatTable::kPaneFormat);
    }
    builder.AppendParagraphBreak(pane::store::FormatTable::kPaneFormat);
    builder.Append(u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ", pane::store::FormatTable::kPaneFormat);
    builder.AppendParagraphBreak(pane::store::FormatTable::kPaneFormat);
    builder.AppendWindows1252(std::string(5000, '7'), pane::store::FormatTable::kPaneFormat);
    builder.AppendParagraphBreak(pane::store::FormatTable::kPaneFormat);
    return builder.Finish();
}

TEST_F(PaneLines, CountedChunkByChunkTheyAreTheLinesOfAWholeLayout)
{
    std::mt19937 random(7);
    document_.ReplaceWith(MixedDocument());
    fonts_.SetFormats(&document_.Formats());
    ExpectCountsMatchAWholeLayout(random);

    breaker_.SetWidth(173);
    layout_.Restart();
    ExpectCountsMatchAWholeLayout(random);
}

TEST_F(PaneLines, EditsAnywhereAreRecountedToTheSameLinesAsAWholeLayout)
{
    std::mt19937 random(11);
    document_.ReplaceWith(MixedDocument());
    fonts_.SetFormats(&document_.Formats());
    Settle();
    const std::u16string pieces[] = {u"1", u" ", u"123456789 ", u"\n", u"mot\u00e9 ", std::u16string(70000, u'5')};
    for (int step = 0; step < 30; ++step) {
        const Position at = Position(random() % std::uint64_t(document_.Length() + 1));
        if (step % 3 == 2) {
            document_.Remove(at, std::min(document_.Length(), at + Position(random() % 90000)));
        } else {
            const std::u16string &piece = pieces[random() % std::size(pieces)];
            document_.Insert(at, piece, pane::store::FormatTable::kPaneFormat);
        }
        layout_.CheckInvariants();
        ExpectCountsMatchAWholeLayout(random);
        if (HasFailure())
            return;
    }
}

TEST_F(PaneLines, ASpentBudgetStopsTheCountWithinAChunkAndItGoesOnToTheSameLines)
{
    // The window waits no longer than one slice for a key, whatever a chunk holds.
    std::mt19937 random(19);
    document_.ReplaceWith(MixedDocument());
    fonts_.SetFormats(&document_.Formats());
    const std::vector<Position> starts = AllLineStarts();
    int slices = 0;
    while (layout_.CountSome(std::chrono::steady_clock::duration::zero())) {
        ++slices;
        // Edits between slices, one of them in the chunk whose count has stopped.
        if (slices == 40 || slices == 3000) {
            const Position at = layout_.LineNumbered(layout_.LineCount() / 2).start;
            document_.Insert(at, u"12 ", pane::store::FormatTable::kPaneFormat);
            document_.Remove(at, at + 3);
        }
    }
    // Its 2000 short paragraphs lie in one chunk.
    EXPECT_GT(slices, 2000) << "a line a slice where lines are broken one by one, not a chunk";
    ExpectCountsMatch(starts, random);
}

TEST_F(PaneLines, EditsInSeveralPlacesBeforeAnyCountIsResumedCountAsOneLayout)
{
    std::mt19937 random(13);
    document_.ReplaceWith(ListDocument(3, 538000));
    fonts_.SetFormats(&document_.Formats());
    Settle();
    // Typing in the middle of the list, then at the end of the document, with no count between.
    const std::u16string typed = u"1234567890 2 3 5 7 ";
    for (std::size_t i = 0; i < typed.size(); ++i)
        document_.Insert(269000 + Position(i), typed.substr(i, 1), pane::store::FormatTable::kPaneFormat);
    for (const char16_t c : std::u16string(u"999983 "))
        document_.Insert(document_.Length(), std::u16string(1, c), pane::store::FormatTable::kPaneFormat);
    ExpectCountsMatchAWholeLayout(random);
}

// Keys typed in the middle of the list and then at its end, with a few slices of counting
// between keys, as a slow machine has: the count may stop anywhere between two edits.
TEST_F(PaneLines, KeysBetweenSlicesOfTheCountCountAsOneLayout)
{
    std::mt19937 random(17);
    using std::chrono::microseconds;
    for (const int slicesBetweenKeys : {0, 1, 3, 20}) {
        for (const microseconds slice : {microseconds(0), microseconds(40), microseconds(400)}) {
            document_.ReplaceWith(ListDocument(3, 538000));
            fonts_.SetFormats(&document_.Formats());
            Settle();
            const auto typeAt = [&](Position at, std::u16string_view typed) {
                for (std::size_t i = 0; i < typed.size(); ++i) {
                    document_.Insert(at + Position(i), typed.substr(i, 1), pane::store::FormatTable::kPaneFormat);
                    layout_.CheckInvariants();
                    // The view finds the caret's line and the last line after each key.
                    layout_.LineAt(at + Position(i) + 1);
                    layout_.LineNumbered(layout_.LineCount() - 1);
                    for (int count = 0; count < slicesBetweenKeys; ++count)
                        layout_.CountSome(slice);
                    layout_.CheckInvariants();
                }
            };
            typeAt(269000, u"1234567890 2 3 5 7 ");
            typeAt(document_.Length(), u"999983 ");
            ExpectCountsMatchAWholeLayout(random);
            if (HasFailure())
                return;
        }
    }
}

TEST_F(PaneLines, BeforeTheyAreCountedFarLinesAreEstimatedCloselyAndStartAtAWord)
{
    document_.ReplaceWith(ListDocument(1000001, 5000000));
    fonts_.SetFormats(&document_.Formats());

    // As the pane does after a new text: the first lines at once, the rest later.
    layout_.CountSome(std::chrono::milliseconds(1));
    const Position middle = document_.Length() / 2;
    const pane::layout::LineIndex::LinePlace guessed = layout_.LineAt(middle);
    EXPECT_LE(guessed.start, middle);
    EXPECT_EQ(document_.At(guessed.start - 1), u' ') << "a line starts at a word";
    Settle();
    const pane::layout::LineIndex::LinePlace counted = layout_.LineAt(middle);
    EXPECT_NEAR(double(guessed.index), double(counted.index), 0.02 * double(counted.index));
    EXPECT_NEAR(double(guessed.start), double(counted.start), 200.0);
}

// The whole numbers from `first` to `last`, each followed by a space, written out only where
// read, as the search's list is.
class NumbersText : public base::DescribedText {
public:
    NumbersText(std::int64_t first, std::int64_t last) : first_(first), last_(last)
    {
        for (std::int64_t n = first; n <= last; ++n) {
            starts_.push_back(std::int64_t(text_.size()));
            text_ += std::to_string(n) + ' ';
        }
    }
    const std::string &Text() const { return text_; }
    std::int64_t Length() const override { return std::int64_t(text_.size()); }
    void Read(std::int64_t from, std::size_t length, char *out) const override
    {
        text_.copy(out, length, std::size_t(from));
    }
    std::optional<base::NumberRun> NumbersFrom(std::int64_t at) const override
    {
        const auto found = std::lower_bound(starts_.begin(), starts_.end(), at);
        if (found == starts_.end() || *found != at)
            return std::nullopt;
        const std::int64_t number = first_ + (found - starts_.begin());
        const std::string digits = std::to_string(number);
        const std::int64_t lastOfLength = std::min<std::int64_t>(last_, std::stoll(std::string(digits.size(), '9')));
        return base::NumberRun{at, int(digits.size()), lastOfLength - number + 1};
    }

private:
    std::int64_t first_;
    std::int64_t last_;
    std::string text_;
    std::vector<std::int64_t> starts_;
};

TEST_F(PaneLines, ADescribedListBreaksIntoTheLinesOfItsTextHeld)
{
    std::mt19937 random(17);
    auto numbers = std::make_shared<NumbersText>(1, 120000);
    pane::store::DocumentBuilder described;
    described.AppendDescribed(numbers, pane::store::FormatTable::kPaneFormat);
    document_.ReplaceWith(described.Finish());
    fonts_.SetFormats(&document_.Formats());
    pane::store::DocumentBuilder held;
    held.AppendWindows1252(numbers->Text(), pane::store::FormatTable::kPaneFormat);
    pane::store::Document heldDocument = held.Finish();
    pane::layout::LineBreaker heldBreaker(heldDocument, fonts_);
    // Wide, narrow, and narrower than a number, where lines break inside numbers.
    for (const qreal width : {400.0, 173.0, 37.0, 12.0}) {
        breaker_.SetWidth(width);
        heldBreaker.SetWidth(width);
        layout_.Restart();
        const std::vector<Position> starts = LineStartsOf(heldBreaker);
        ASSERT_EQ(AllLineStarts(), starts) << "width " << width;
        ExpectCountsMatch(starts, random);
    }
    // Typed into, the list is held where it was typed into and described elsewhere.
    for (const Position at : {Position(5), Position(300001), heldDocument.Length()}) {
        document_.Insert(at, u"12 345 ", pane::store::FormatTable::kPaneFormat);
        heldDocument.Insert(at, u"12 345 ", pane::store::FormatTable::kPaneFormat);
        breaker_.Forget();
        heldBreaker.Forget();
        const std::vector<Position> starts = LineStartsOf(heldBreaker);
        ASSERT_EQ(AllLineStarts(), starts) << "typed at " << at;
        ExpectCountsMatch(starts, random);
    }
}

} // namespace
