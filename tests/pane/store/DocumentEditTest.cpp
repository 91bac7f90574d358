// Edits of the chunked document agree with the same edits on a plain string, across chunk
// boundaries, in both widths, and with what views keep per chunk.
#include "pane/store/Document.h"
#include "pane/store/DocumentBuilder.h"
#include "tests/pane/store/DocumentTestSupport.h"
#include "tests/support/DocumentChecks.h"

#include <gtest/gtest.h>

#include <random>

namespace {


using pane::store::Document;
using pane::store::FormatId;
using pane::Position;

// The same content the slow and obvious way: each character with the number of its format
// in the test's table.
struct Model {
    std::u16string text;
    std::vector<int> formats;

    // Both containers grow by the same count at the same place, so formats[i] stays the format of
    // text[i].
    void Insert(Position at, std::u16string_view piece, int format)
    {
        text.insert(std::size_t(at), piece);
        formats.insert(formats.begin() + at, piece.size(), format);
    }
    void Remove(Position from, Position to)
    {
        text.erase(std::size_t(from), std::size_t(to - from));
        formats.erase(formats.begin() + from, formats.begin() + to);
    }
};

// Keeps one entry per chunk from the splices alone, as a view does.
class ChunkMirror : public pane::store::DocumentListener {
public:
    // A document without text still has one chunk, so the count starts at one, not zero.
    std::size_t count = 1;
    Position changedText = 0;
    void ChunksReplaced(std::size_t first, std::size_t removed, std::size_t inserted) override
    {
        // A splice must lie within the chunks known so far; otherwise the unsigned subtraction
        // below would wrap. With 5 chunks, replacing 2 by 3 gives 6.
        EXPECT_LE(first + removed, count);
        count = count - removed + inserted;
    }
    void TextReplaced(Position, Position removed, Position inserted) override { changedText += removed + inserted; }
    void ContentReset() override {}
};

void ExpectSame(const Document &document, const Model &model, const pane::store::CharFormat *formats, std::mt19937 &random)
{
    // Length and text are asserted first because the probes below use positions in the model as
    // positions in the document.
    ASSERT_EQ(document.Length(), Position(model.text.size()));
    ASSERT_EQ(document.Text(), model.text);
    document.CheckInvariants();
    std::int64_t breaks = 0;
    for (std::size_t index = 0; index < document.ChunkCount(); ++index) {
        const pane::store::TextChunk &chunk = document.Chunk(index);
        EXPECT_LE(chunk.Length(), pane::store::TextChunk::kMaxLength);
        // An empty chunk is allowed only as the sole chunk of an empty document.
        EXPECT_TRUE(document.ChunkCount() == 1 || chunk.Length() > 0);
        if (index > 0) {
            EXPECT_EQ(document.ChunkStart(index), document.ChunkEnd(index - 1));
        }
        // Summed chunk by chunk to check the document's own paragraph count: the last paragraph
        // has no break, hence one more than the breaks.
        breaks += chunk.BreakCount();
        for (std::size_t run = 1; run < chunk.Runs().size(); ++run)
            EXPECT_NE(chunk.Runs()[run].format, chunk.Runs()[run - 1].format) << "runs of one format are joined";
    }
    EXPECT_EQ(ParagraphCount(document), breaks + 1);
    for (int probe = 0; probe < 50 && !model.text.empty(); ++probe) {
        const Position at = Position(random() % model.text.size());
        // Formats are compared by value, since the document's ids come from its own table and the
        // model's numbers index the test's array.
        ASSERT_EQ(document.Formats().Get(document.FormatAt(at)), formats[model.formats[std::size_t(at)]]) << at;
        // The search starts one before `at`, so a break belongs to the paragraph it ends. In
        // "ab\ncd", position 2 gives start 0 and position 3 gives start 3. At 0 the result is not
        // used.
        const std::size_t start = model.text.rfind(u'\n', at == 0 ? std::u16string::npos : std::size_t(at - 1));
        EXPECT_EQ(document.ParagraphStart(at), at == 0 || start == std::u16string::npos ? 0 : Position(start + 1));
        // Here the search includes `at`, so a break is its own paragraph's end: in "ab\ncd",
        // positions 0 to 2 give 2, and 3 and 4 give the text's length, 5.
        const std::size_t end = model.text.find(u'\n', std::size_t(at));
        EXPECT_EQ(document.ParagraphEnd(at), end == std::u16string::npos ? Position(model.text.size()) : Position(end));
    }
}

std::u16string RandomText(std::mt19937 &random, std::size_t length)
{
    // The order matters: the last two characters are the ones Windows-1252 lacks, and text that is
    // not wide is drawn from all but those two.
    static const std::u16string kAlphabet = u"0123456789      \n\u00e9\u20ac\u0153\u03a9\u4e2d";
    // Mostly digits and spaces, now and then a paragraph break, an accent or a character
    // that Windows-1252 lacks (which makes its chunk wide).
    const bool wide = random() % 4 == 0;
    std::u16string text;
    for (std::size_t i = 0; i < length; ++i)
        text += kAlphabet[random() % (wide ? kAlphabet.size() : kAlphabet.size() - 2)];
    return text;
}

TEST(DocumentEdits, AgreeWithAPlainStringAcrossChunks)
{
    std::mt19937 random(20261215);
    pane::store::CharFormat italicRed;
    italicRed.italic = true;
    italicRed.color = 0xFF0000u;
    const pane::store::CharFormat formats[] = {{}, Bold(u"DejaVu Serif", 24), italicRed};
    Document document;
    Model model;
    ChunkMirror mirror;
    document.AddListener(&mirror);

    pane::store::DocumentBuilder builder;
    const std::u16string start = RandomText(random, 300000);
    builder.Append(start, pane::store::FormatTable::kPaneFormat);
    document.ReplaceWith(builder.Finish());
    // Set by hand because the mirror's ContentReset does nothing; from here on the splices alone
    // must keep it right.
    mirror.count = document.ChunkCount();
    // Format 0 of the test's array is a default CharFormat, which is what the pane's format is
    // expected to equal.
    model.Insert(0, start, 0);

    for (int step = 0; step < 300; ++step) {
        const Position length = document.Length();
        // The end of the text is a possible place too, so some insertions append.
        const Position at = length == 0 ? 0 : Position(random() % std::uint32_t(length + 1));
        const int format = int(random() % 3);
        // Removals outnumber insertions once the text is long, which keeps each step quick.
        switch (random() % (length > 600000 ? 2 : 4) + (length > 600000 ? 1 : 0)) {
        // Drawn only while the text has at most 600000 characters; past that the selector gives 1
        // or 2.
        case 0: {   // typing, or a paste large enough to need chunks of its own
            const std::u16string piece = RandomText(random, random() % 8 == 0 ? 100000 : 1 + random() % 20);
            document.Insert(at, piece, document.Formats().Intern(formats[format]));
            model.Insert(at, piece, format);
            break;
        }
        case 1: {
            // The range may be empty, and then the fragment must be empty too; about one removal
            // in eight can reach 149999 characters and so span several chunks.
            const Position to = std::min(length, at + Position(random() % (random() % 8 == 0 ? 150000 : 30)));
            const pane::store::Fragment removed = document.Remove(at, to);
            EXPECT_EQ(removed.Text(), model.text.substr(std::size_t(at), std::size_t(to - at)));
            model.Remove(at, to);
            break;
        }
        default: {   // copy and paste elsewhere, keeping the formatting
            const Position to = std::min(length, at + Position(random() % 200000));
            const pane::store::Fragment copied = document.Copy(at, to);
            // Chosen freely, so the paste may land inside the very range it was copied from.
            const Position target = Position(random() % std::uint32_t(length + 1));
            // Text and formats are both taken out before the model changes, since the insertion
            // may shift the range they come from.
            const std::u16string text = model.text.substr(std::size_t(at), std::size_t(to - at));
            const std::vector<int> textFormats(model.formats.begin() + at, model.formats.begin() + to);
            document.Insert(target, copied);
            model.Insert(target, text, 0);
            // Insert gives the whole piece one format, 0, and this overwrites it with the copied
            // ones. Copying formats 1 2 to place 1 goes through 1 0 0 2 to 1 1 2 2.
            std::copy(textFormats.begin(), textFormats.end(), model.formats.begin() + target);
            break;
        }
        }
        ASSERT_EQ(mirror.count, document.ChunkCount()) << "step " << step;
        ExpectSame(document, model, formats, random);
        // A failed ASSERT in ExpectSame returns only from that function, so the loop has to stop
        // itself here.
        if (HasFatalFailure())
            return;
    }
}

TEST(DocumentEdits, AFragmentKeepsItsTextWhenTheDocumentChanges)
{
    pane::store::DocumentBuilder builder;
    builder.AppendWindows1252(std::string(200000, '7'), pane::store::FormatTable::kPaneFormat);
    Document document = builder.Finish();
    const pane::store::Fragment whole = document.Copy(0, document.Length());
    ASSERT_EQ(whole.Chunks().size(), document.ChunkCount());
    // Compares addresses, not content, since an equal copy of the chunk would also hold the same
    // text.
    EXPECT_EQ(&*whole.Chunks()[1], &document.Chunk(1)) << "a whole chunk is shared, not copied";

    // Both edits come after the copy, so `whole` must keep its 200000 characters while `removed`
    // also holds the x.
    document.Insert(70000, u"x", pane::store::FormatTable::kPaneFormat);
    const pane::store::Fragment removed = document.Remove(0, document.Length());
    EXPECT_EQ(whole.Text(), std::u16string(200000, u'7'));
    EXPECT_EQ(removed.Length(), 200001);
    EXPECT_EQ(document.Length(), 0);
    EXPECT_EQ(document.ChunkCount(), 1u);

    // Puts the removed text back into an emptied document: the x returns to 70000 and the sevens
    // on both sides of it with it.
    document.Insert(0, removed);
    EXPECT_EQ(document.Text(100000 - 1, 100000 + 2), u"777");
    EXPECT_EQ(document.At(70000), u'x');
}

TEST(DocumentEdits, AFragmentOfAnotherDocumentKeepsItsFormats)
{
    pane::store::DocumentBuilder builder;
    // This id belongs to the source's table and means nothing in the target's, so the insertion
    // below has to carry the format itself across.
    builder.Append(u"gras", builder.Intern(Bold(u"DejaVu Sans", 20)));
    const Document source = builder.Finish();
    Document target;
    pane::store::CharFormat italic;
    italic.italic = true;
    target.Insert(0, u"ab", target.Formats().Intern(italic));
    // Goes between a and b, so "gras" takes positions 1 to 4 and must be bold, while b moves to 5
    // and must still be italic.
    target.Insert(1, source.Copy(0, 4));
    EXPECT_EQ(target.Text(), u"agrasb");
    EXPECT_TRUE(target.Formats().Get(target.FormatAt(1)).bold);
    EXPECT_TRUE(target.Formats().Get(target.FormatAt(5)).italic);

    Document copy(target.Copy(0, target.Length()));
    EXPECT_TRUE(pane::store::SameContent(copy, target));
    // One more character must make the comparison fail, which shows that SameContent does not
    // simply accept any two documents.
    copy.Insert(0, u"x", pane::store::FormatTable::kPaneFormat);
    EXPECT_FALSE(pane::store::SameContent(copy, target));
}

} // namespace
