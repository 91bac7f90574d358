// A copy's plain text handed over a piece at a time: the pieces make the text, a reader may
// stop at any piece, and text lost from where it was kept is never called whole.
#include "pane/formats/ClipboardFormats.h"
#include "pane/view/TextPieces.h"
#include "tests/pane/view/ClipboardTestSupport.h"
#include "tests/support/LostText.h"

#include <QString>

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

std::string AllOf(pane::view::TextPieces &pieces)
{
    std::string text;
    for (std::string_view piece = pieces.Next(); !piece.empty(); piece = pieces.Next())
        text += piece;
    return text;
}

TEST(TextPieces, ThePiecesMakeTheTextAsUtf8)
{
    // Short, and long enough to be made ahead in several pieces, with characters past ASCII.
    for (const std::size_t length : {std::size_t(12), std::size_t(5) << 20}) {
        std::u16string text(length, u'7');
        text[length / 2] = u'\u00e9';
        text[length - 1] = u'\u20ac';
        pane::view::TextPieces pieces(FragmentOf(text), pane::formats::kServedInPieces);
        EXPECT_EQ(AllOf(pieces), QString::fromStdU16String(text).toStdString()) << length;
        EXPECT_TRUE(pieces.Whole());
        EXPECT_TRUE(pieces.Next().empty()) << "asked again after the end";
    }
}

TEST(TextPieces, EveryPieceButTheLastIsLong)
{
    // Each piece is a turn of the transfer: fewer, longer turns.
    const std::u16string text((std::size_t(5) << 20) + 7, u'7');
    pane::view::TextPieces pieces(FragmentOf(text), pane::formats::kServedInPieces);
    std::vector<std::size_t> lengths;
    for (std::string_view piece = pieces.Next(); !piece.empty(); piece = pieces.Next())
        lengths.push_back(piece.size());
    ASSERT_GE(lengths.size(), 2u);
    for (std::size_t i = 0; i + 1 < lengths.size(); ++i)
        EXPECT_GE(lengths[i], pane::view::TextPieces::kPieceLength) << "piece " << i;
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), std::size_t(0)), text.size());
}

TEST(TextPieces, AReaderMayStopAfterAnyPiece)
{
    const std::u16string text(std::size_t(40) << 20, u'7');
    for (int taken = 0; taken < 3; ++taken) {
        pane::view::TextPieces pieces(FragmentOf(text), pane::formats::kServedInPieces);
        for (int piece = 0; piece < taken; ++piece)
            EXPECT_FALSE(pieces.Next().empty());
    }
}

TEST(TextPieces, TextLostFromWhereItWasKeptIsNotWhole)
{
    const std::string bytes(std::size_t(3) << 20, 'x');
    const pane::store::Document document = LostDocument(bytes);
    pane::view::TextPieces pieces(document.Copy(0, document.Length()), pane::formats::kServedInPieces);
    AllOf(pieces);
    EXPECT_FALSE(pieces.Whole());
}

} // namespace
