// A document that refers to a described text reads as that text, and edits, undo and redo
// across its described chunks agree with the same edits on a plain string, writing out only
// the chunks they touch; a long walk, which has described text made ahead, reads what a short
// one reads.
#include "base/KeptBytes.h"
#include "pane/store/DocumentBuilder.h"
#include "pane/store/EditHistory.h"

#include "tests/support/DocumentChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using pane::Position;
using pane::store::FormatTable;

// "0123456789 0123..." of any length, written out only when read.
class Counting : public base::DescribedText {
public:
    explicit Counting(std::int64_t length) : length_(length) {}
    std::int64_t Length() const override { return length_; }
    // Each character depends on its position in the whole text, not on where the read began, so a
    // piece can be made alone and in any order and still join its neighbours.
    void Read(std::int64_t from, std::size_t length, char *out) const override
    {
        for (std::size_t i = 0; i < length; ++i)
            out[i] = At(from + std::int64_t(i));
    }
    // The pattern repeats every 11 characters: At(9) is '9', At(10) a space and At(11) '0' again,
    // so text read one character out of place does not match.
    static char At(std::int64_t i) { return i % 11 == 10 ? ' ' : char('0' + i % 11); }

private:
    std::int64_t length_;
};

std::u16string Expected(std::int64_t length)
{
    std::u16string text;
    for (std::int64_t i = 0; i < length; ++i)
        text += char16_t(Counting::At(i));
    return text;
}

pane::store::Document DescribedDocument(std::int64_t length)
{
    pane::store::DocumentBuilder builder;
    builder.AppendDescribed(std::make_shared<Counting>(length), FormatTable::kPaneFormat);
    return builder.Finish();
}

TEST(DescribedDocument, ReadsAsItsText)
{
    // Ends partway through the pattern: 1000003 % 11 is 4, so the last character, at 1000002, is
    // '3'.
    constexpr std::int64_t kLength = 1000003;
    const pane::store::Document document = DescribedDocument(kLength);
    const std::u16string expected = Expected(kLength);
    EXPECT_EQ(document.Length(), kLength);
    EXPECT_EQ(document.Text(), expected);
    // Counted after Text() has read everything, so this also shows that reading leaves the chunks
    // described.
    EXPECT_EQ(pane::store::DescribedChunks(document), document.ChunkCount());
    std::u16string walked;
    // The range starts and ends inside the text, so the spans at both ends have to be cut to it:
    // 900000 - 70000 gives the 830000 characters compared below.
    document.ForEachSpan(70000, 900000, [&](Position, const pane::store::TextSpan &span) {
        for (std::uint32_t i = 0; i < span.length; ++i)
            walked += span.At(i);
    });
    EXPECT_EQ(walked, expected.substr(70000, 830000));
    EXPECT_EQ(document.At(654321), expected[654321]);
}

TEST(DescribedDocument, EditsUndoAndRedoAgreeWithAStringAndWriteOutOnlyWhatTheyTouch)
{
    constexpr std::int64_t kLength = 4000000;
    constexpr int kSteps = 20;
    pane::store::Document document = DescribedDocument(kLength);
    pane::store::EditHistory history(document);
    // states[n] is the text after n edits and states[0] the untouched text, which gives undo and
    // redo a string to be compared with at every step.
    std::vector<std::u16string> states{Expected(kLength)};
    std::mt19937 random(11);
    for (int step = 0; step < kSteps; ++step) {
        std::u16string model = states.back();
        const Position length = Position(model.size());
        // Taken modulo length + 1, so an edit may also fall at the very end of the text.
        const Position from = Position(random() % std::uint64_t(length + 1));
        // Steps 0, 3, 6 and so on replace up to 299999 characters, the others up to 39; the
        // minimum keeps the range inside the text.
        const Position to = std::min(length, from + Position(random() % (step % 3 == 0 ? 300000u : 40u)));
        // Odd steps type two characters, one of them past ASCII; even steps only delete.
        const std::u16string typed = step % 2 ? u"x\u00e9" : u"";
        history.Replace(from, to, typed, FormatTable::kPaneFormat, false, {}, {});
        model.replace(std::size_t(from), std::size_t(to - from), typed);
        ASSERT_EQ(document.Text(), model) << "step " << step;
        document.CheckInvariants();
        history.CheckInvariants();
        states.push_back(std::move(model));
    }
    // Each edit writes out at most the two chunks at its ends.
    EXPECT_GE(pane::store::DescribedChunks(document) + 2 * kSteps, document.ChunkCount());
    // Starts from the last state, 20, and compares each undo with the state before it, so the loop
    // ends on states[0] and redo can climb back from there.
    for (std::size_t undone = states.size() - 1; undone > 0; --undone) {
        history.Undo();
        ASSERT_EQ(document.Text(), states[undone - 1]) << "undo " << undone;
        document.CheckInvariants();
        history.CheckInvariants();
    }
    for (std::size_t redone = 1; redone < states.size(); ++redone) {
        history.Redo();
        ASSERT_EQ(document.Text(), states[redone]) << "redo " << redone;
        document.CheckInvariants();
        history.CheckInvariants();
    }
}

// What a walk over the document gives, as one string; it stops after `most` bytes.
template <class Walk> std::string Walked(Walk walk, std::size_t most)
{
    std::string walked;
    walk([&](Position, const pane::store::TextSpan &span) {
        // The last span is cut so that the result never passes `most`: with 90 bytes gathered, a
        // limit of 100 and a span of 40, only 10 are appended. Only `narrow` is read, so the texts
        // walked here keep to characters of one byte.
        walked.append(span.narrow, std::min<std::size_t>(span.length, most - walked.size()));
        return walked.size() < most;
    });
    return walked;
}

TEST(DescribedDocument, AWalkThatMakesItsTextAheadReadsAsOneThatDoesNot)
{
    // Several pieces made ahead, an edit in the middle that holds some text, and walks that end
    // early, in a piece being made or in one still to make.
    const auto kLength = Position(3 * pane::store::DescribedReadAhead::PieceLength() + 12345);
    pane::store::Document document = DescribedDocument(kLength);
    pane::store::EditHistory history(document);
    // Three characters replace three, so the length stays kLength and the walks below can still
    // use it as their end.
    history.Replace(kLength / 2, kLength / 2 + 3, u"abc", FormatTable::kPaneFormat, false, {}, {});
    // One walk reads everything, one stops in the first piece, and one stops at a third of the
    // length, which is PieceLength() + 4115 and so lies in the second piece.
    for (const std::size_t most : {std::size_t(kLength), std::size_t(100), std::size_t(kLength / 3)}) {
        const std::string plain = Walked([&](auto visit) { document.ForEachSpan(0, kLength, visit); }, most);
        const std::string ahead = Walked([&](auto visit) { document.ForEachSpanAhead(0, kLength, visit); }, most);
        ASSERT_EQ(plain.size(), std::min<std::size_t>(most, std::size_t(kLength)));
        // Compared as a truth value, so a failure does not print two strings of several pieces
        // each.
        EXPECT_TRUE(ahead == plain) << "stopping after " << most;
    }
}

TEST(DescribedDocument, KeptBytesAreReadWhereTheyLieAndEditedLikeAnyText)
{
    // These bytes must outlive the document and stay where they are, since its spans point into
    // them.
    std::string file;
    for (int i = 0; file.size() < 3 * pane::store::DescribedReadAhead::PieceLength(); ++i)
        file += "mot" + std::to_string(i % 977) + ' ';
    pane::store::DocumentBuilder builder;
    builder.AppendDescribed(std::make_shared<base::KeptBytes>(file, nullptr), FormatTable::kPaneFormat);
    pane::store::Document document = builder.Finish();
    pane::store::EditHistory history(document);
    const auto middle = Position(file.size() / 2);
    history.Replace(middle, middle + 2, u"\u00e9", FormatTable::kPaneFormat, false, {}, {});
    // The accent is one character in the document and the byte E9 in a narrow span, so the edited
    // text is one byte shorter than the file.
    const std::string edited = file.substr(0, std::size_t(middle)) + '\xe9' + file.substr(std::size_t(middle) + 2);

    std::size_t inPlace = 0;
    const std::string plain = Walked([&](auto visit) {
        document.ForEachSpan(0, document.Length(), [&](Position at, const pane::store::TextSpan &span) {
            // A span counts as read in place when its pointer falls inside the file's own buffer;
            // text held elsewhere, such as the typed accent, adds nothing.
            inPlace += span.narrow >= file.data() && span.narrow < file.data() + file.size() ? span.length : 0;
            return visit(at, span);
        });
    }, edited.size());
    EXPECT_TRUE(plain == edited);
    // Leaves room for two chunks of target length around the edit to have been written out; the
    // rest has to come straight from the file.
    EXPECT_GT(inPlace, edited.size() - 2 * pane::store::TextChunk::kTargetLength);
    EXPECT_TRUE(Walked([&](auto visit) { document.ForEachSpanAhead(0, document.Length(), visit); }, edited.size()) == edited);
    history.Undo();
    EXPECT_TRUE(Walked([&](auto visit) { document.ForEachSpan(0, document.Length(), visit); }, file.size()) == file);
}

TEST(DescribedDocument, ACopyOfWholeChunksRefersToTheSameDescription)
{
    const pane::store::Document document = DescribedDocument(500000);
    const pane::store::Fragment fragment = document.Copy(100000, 400000);
    const pane::store::Document copy(fragment);
    EXPECT_EQ(copy.Text(), Expected(500000).substr(100000, 300000));
    // Holds for the first and last chunks too, so a range cut at 100000 and 400000 must not write
    // out its ends.
    EXPECT_EQ(pane::store::DescribedChunks(copy), copy.ChunkCount());
}

} // namespace
