// The stretch of the text that a screen reader's offsets address: all of a document that an int
// counts, a window around the caret of a longer one, moving only when the caret nears one of its
// edges, carried by edits, never splitting a character.
#include "pane/access/OffsetWindow.h"
#include "tests/pane/access/TenDigitList.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace access_tests;
using pane::Position;
using pane::access::OffsetWindow;
using pane::access::TextRange;

constexpr Position kSpan = OffsetWindow::kSpan;
constexpr Position kMargin = OffsetWindow::kMargin;
constexpr Position kLong = TenDigitList::kLongCount * 11;

// A window kept on a document's edits, as the pane's events keep it.
class CarriedWindow : public testing::Test, private pane::store::DocumentListener {
protected:
    void Hold(pane::store::Document document)
    {
        document_ = std::move(document);
        document_.AddListener(this);
    }
    void Insert(Position at, std::u16string_view text)
    {
        document_.Insert(at, text, pane::store::FormatTable::kPaneFormat);
    }

    pane::store::Document document_;
    OffsetWindow window_{document_};

private:
    void ChunksReplaced(std::size_t, std::size_t, std::size_t) override {}
    void TextReplaced(Position at, Position removed, Position inserted) override
    {
        window_.Replaced(at, removed, inserted);
    }
    void ContentReset() override { window_.Forget(); }
};

TEST_F(CarriedWindow, IsTheWholeOfADocumentThatAnIntCounts)
{
    Hold(TenDigitDocument(INT_MAX / 11));   // INT_MAX - 1 characters
    const Position length = document_.Length();
    EXPECT_TRUE(window_.Follow(length));
    EXPECT_EQ(window_.Range(), (TextRange{0, length}));
    EXPECT_EQ(window_.Count(), int(length));
    EXPECT_FALSE(window_.Follow(0));
    EXPECT_EQ(window_.ToOffset(length), int(length));
    EXPECT_EQ(window_.FromOffset(-1), 0);
    EXPECT_EQ(window_.FromOffset(12345), 12345);
    EXPECT_EQ(window_.FromOffset(INT_MAX), length);
}

TEST_F(CarriedWindow, OfALongerDocumentIsAroundTheCaret)
{
    Hold(TenDigitDocument(TenDigitList::kLongCount));
    const Position middle = kLong / 2;
    struct Placement {
        Position caret;
        TextRange expected;
    };
    for (const Placement &placement : {Placement{0, {0, kSpan}}, Placement{kSpan / 2 - 7, {0, kSpan}},
                                       Placement{middle, {middle - kSpan / 2, middle + kSpan / 2}},
                                       Placement{kLong - 1, {kLong - kSpan, kLong}},
                                       Placement{kLong, {kLong - kSpan, kLong}}}) {
        SCOPED_TRACE(placement.caret);
        window_.Forget();
        EXPECT_TRUE(window_.Follow(placement.caret));
        const TextRange range = placement.expected;
        EXPECT_EQ(window_.Range(), range);
        EXPECT_EQ(window_.Count(), int(range.to - range.from));
        EXPECT_EQ(window_.ToOffset(placement.caret), int(placement.caret - range.from));
        EXPECT_EQ(window_.FromOffset(window_.ToOffset(placement.caret)), placement.caret);
        EXPECT_EQ(window_.FromOffset(INT_MAX), range.to);
        EXPECT_EQ(window_.FromOffset(-1), range.from);
        EXPECT_EQ(window_.ToOffset(range.from - 1), 0);
        EXPECT_EQ(window_.ToOffset(range.to + 1), window_.Count());
        EXPECT_EQ(window_.Clip({range.from - 5, range.from + 3}), (TextRange{range.from, range.from + 3}));
    }
}

TEST_F(CarriedWindow, MovesOnlyWhenTheCaretNearsAnEdgeInsideTheDocument)
{
    Hold(TenDigitDocument(TenDigitList::kLongCount));
    window_.Follow(kLong);
    EXPECT_FALSE(window_.Follow(kLong - kSpan + kMargin));
    const Position near = kLong - kSpan + kMargin - 1;
    EXPECT_TRUE(window_.Follow(near));
    EXPECT_EQ(window_.Range(), (TextRange{near - kSpan / 2, near + kSpan / 2}));

    window_.Follow(0);
    EXPECT_FALSE(window_.Follow(kSpan - kMargin));
    EXPECT_TRUE(window_.Follow(kSpan - kMargin + 1));
}

TEST_F(CarriedWindow, EditsCarryItsEdgesAndTypingInsideLengthensIt)
{
    Hold(TenDigitDocument(TenDigitList::kLongCount));
    window_.Follow(kLong);
    const Position start = kLong - kSpan;
    Insert(kLong, u"7");   // typed at the end
    EXPECT_EQ(window_.Range(), (TextRange{start, kLong + 1}));
    EXPECT_FALSE(window_.Follow(kLong + 1));
    EXPECT_EQ(window_.Count(), int(kSpan) + 1);
    Insert(start, u"12 ");   // typed at its start
    EXPECT_EQ(window_.Range(), (TextRange{start, kLong + 4}));
    Insert(5, u"ab");   // before it: the same text, the same offsets
    EXPECT_EQ(window_.Range(), (TextRange{start + 2, kLong + 6}));
    // Removing across its start keeps what is left of it; the document now fits in an int, and
    // the window is the whole of it without having moved.
    document_.Remove(10, start + 2 + 100);
    EXPECT_EQ(window_.Range(), (TextRange{10, kLong + 6 - start - 2 - 100 + 10}));
    EXPECT_EQ(window_.Count(), int(kSpan) + 4 - 100);
    document_.Remove(0, 10);
    EXPECT_FALSE(window_.Follow(0));
    EXPECT_EQ(window_.Range(), (TextRange{0, document_.Length()}));
}

TEST_F(CarriedWindow, MovesWhenTheDocumentCrossesWhatAnIntCounts)
{
    Hold(TenDigitDocument(INT_MAX / 11));
    const Position length = document_.Length();
    window_.Follow(length);
    Insert(length, u"1000000000 ");   // the window grows past an int, and moves to the caret
    EXPECT_TRUE(window_.Follow(length + 11));
    EXPECT_EQ(window_.Range(), (TextRange{length + 11 - kSpan, length + 11}));
    document_.Remove(length - 11, length + 11);   // whole again
    EXPECT_TRUE(window_.Follow(length - 11));
    EXPECT_EQ(window_.Range(), (TextRange{0, length - 11}));
}

TEST_F(CarriedWindow, NeverSplitsACharacterOfTwoUnits)
{
    struct Split {
        Position caret;      // after the pair is inserted
        Position pairAt;     // where the pair goes, in the list
        TextRange expected;
    };
    const Position middle = kLong / 2;
    const Position end = kLong + 2;
    // At the far edge, the window stops before the pair; at the near one, it starts with it.
    for (const Split &split : {Split{middle, middle + kSpan / 2 - 1, {middle - kSpan / 2, middle + kSpan / 2 - 1}},
                               Split{end, end - kSpan - 1, {end - kSpan - 1, end}}}) {
        SCOPED_TRACE(split.pairAt);
        Hold(TenDigitDocument(TenDigitList::kLongCount));
        Insert(split.pairAt, u"\U0001F600");
        window_.Forget();
        window_.Follow(split.caret);
        EXPECT_EQ(window_.Range(), split.expected);
    }
}

} // namespace
