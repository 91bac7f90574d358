// Documents built as readers build them: one byte a character where it can, formats kept once.
#include "pane/store/DocumentBuilder.h"
#include "pane/store/LinesDocument.h"
#include "tests/pane/store/DocumentTestSupport.h"
#include "tests/support/DocumentChecks.h"

#include <gtest/gtest.h>

namespace {


using pane::store::Document;
using pane::store::DocumentBuilder;

// Builds documents with DocumentBuilder and checks how the text ends up in chunks: how many there
// are, which are wide, where they are cut, and how runs and formats are kept. The tests append
// text, call Finish and read the Document that comes back; the last one takes such a document as
// the reference for BuildWindows1252Lines. The helper here adds up IsWide over the chunks, so zero
// means the whole text stayed narrow.
std::size_t WideChunks(const Document &document)
{
    std::size_t count = 0;
    for (std::size_t index = 0; index < document.ChunkCount(); ++index)
        count += document.Chunk(index).IsWide();
    return count;
}

TEST(DocumentBuild, AListStaysOneByteACharacterInFullChunks)
{
    DocumentBuilder builder;
    for (int i = 0; i < 100000; ++i)
        builder.AppendWindows1252("104729 ", pane::store::FormatTable::kPaneFormat);
    const Document document = builder.Finish();
    EXPECT_EQ(document.Length(), 700000);
    EXPECT_EQ(WideChunks(document), 0u);
    // Adding the target length less one before dividing rounds up, so a remainder counts as one
    // last chunk; chunks closed before they are full would raise the count.
    EXPECT_EQ(document.ChunkCount(), (700000 + pane::store::TextChunk::kTargetLength - 1) / pane::store::TextChunk::kTargetLength);
}

TEST(DocumentBuild, OnlyTheChunkWithACharacterBeyondWindows1252IsWide)
{
    DocumentBuilder builder;
    builder.Append(std::u16string(300000, u'\u00e9'), pane::store::FormatTable::kPaneFormat);
    builder.Append(u"\u03a9", pane::store::FormatTable::kPaneFormat);
    builder.Append(std::u16string(300000, u'a'), pane::store::FormatTable::kPaneFormat);
    const Document document = builder.Finish();
    EXPECT_EQ(WideChunks(document), 1u);
    EXPECT_EQ(document.At(300000), u'\u03a9');
    EXPECT_EQ(document.At(299999), u'\u00e9');
}

TEST(DocumentBuild, ASurrogatePairIsNeverCutBetweenChunks)
{
    std::u16string text;
    while (text.size() < 200000)
        text += u"\U0001F600";
    DocumentBuilder builder;
    // One character in front puts each pair at an odd position (1 and 2, 3 and 4, and so on), so a
    // cut at an even position would part the two halves.
    builder.Append(u"x", pane::store::FormatTable::kPaneFormat);
    builder.Append(text, pane::store::FormatTable::kPaneFormat);
    const Document document = builder.Finish();
    for (std::size_t index = 1; index < document.ChunkCount(); ++index) {
        const char16_t first = document.Chunk(index).At(0);
        EXPECT_FALSE(first >= 0xDC00 && first < 0xE000) << "chunk " << index;
    }
    EXPECT_EQ(document.Text(), u"x" + text);
}

TEST(DocumentBuild, LineEndsBecomeParagraphBreaks)
{
    DocumentBuilder builder;
    // CR LF, CR and LF each make one break, and CR CR LF makes two, a lone CR and then a pair:
    // five breaks, hence six paragraphs.
    builder.AppendWindows1252Lines("a\r\nb\rc\nd\r\r\n\xe9", pane::store::FormatTable::kPaneFormat);
    const Document document = builder.Finish();
    EXPECT_EQ(document.Text(), u"a\nb\nc\nd\n\n\u00e9");
    EXPECT_EQ(ParagraphCount(document), 6);
}

TEST(DocumentBuild, AFormatUsedAgainAndAgainIsKeptOnce)
{
    DocumentBuilder builder;
    const pane::store::CharFormat bold = Bold(std::u16string(255, u'F'), 24);
    for (int i = 0; i < 100000; ++i) {
        builder.Append(u"a", builder.Intern(bold));
        builder.Append(u"b", builder.Intern(pane::store::CharFormat{}));
    }
    const Document document = builder.Finish();
    EXPECT_EQ(document.Formats().Size(), 2u);
    // The letters alternate between two formats, so each run is one character long and the first
    // chunk has as many runs as characters, 65536.
    EXPECT_EQ(document.Chunk(0).Runs().size(), 2u * 65536 / 2);
}

// Texts filled on several threads are the texts built on one: breaks at the parts' edges
// counted once, and line ends with CR still made paragraph breaks.
TEST(DocumentBuild, ATextFilledInPartsIsTheTextBuiltWhole)
{
    constexpr std::size_t kChunk = pane::store::TextChunk::kTargetLength;
    std::string list(5 * kChunk + 123, 'x');
    list[kChunk - 1] = '\n';
    list[2 * kChunk] = '\n';
    std::string withReturns = list;
    // The pair straddles a multiple of the chunk length, CR as the last character before it and LF
    // as the first after, and must still give one break, not two.
    withReturns.replace(3 * kChunk - 1, 2, "\r\n");
    for (const std::string &text : {list, withReturns, std::string()}) {
        for (std::size_t parts : {1, 2, 3, 5, 8}) {
            DocumentBuilder whole;
            whole.AppendWindows1252Lines(text, pane::store::FormatTable::kPaneFormat);
            const Document expected = whole.Finish();
            const Document built = pane::store::BuildWindows1252Lines(text, pane::store::FormatTable::kPaneFormat, parts);
            EXPECT_EQ(built.Text(), expected.Text()) << parts << " parts";
            EXPECT_EQ(ParagraphCount(built), ParagraphCount(expected)) << parts << " parts";
            EXPECT_EQ(built.ChunkCount(), expected.ChunkCount()) << parts << " parts";
            EXPECT_EQ(WideChunks(built), 0u);
        }
    }
}

} // namespace
