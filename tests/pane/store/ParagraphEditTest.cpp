// A paragraph's format belongs to the paragraph: its break carries it (the last paragraph's
// the document), so typing keeps it, Enter gives both halves it, and undo brings back what an
// edit removed.
#include "pane/store/Document.h"
#include "pane/store/DocumentBuilder.h"
#include "pane/store/EditHistory.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using pane::Position;
using pane::store::CharFormat;
using pane::store::Document;
using pane::store::ParagraphFormat;
using pane::store::ParagraphRef;

ParagraphFormat Centred()
{
    ParagraphFormat format;
    format.alignment = ParagraphFormat::Alignment::Center;
    return format;
}

ParagraphFormat Indented()
{
    ParagraphFormat format;
    format.leftIndent = 1134;
    format.tabs = {{709}};
    return format;
}

// "centred\nindented": the first paragraph centred, the last indented.
Document TwoParagraphs()
{
    pane::store::DocumentBuilder builder;
    builder.Append(u"centred", pane::store::FormatTable::kPaneFormat);
    CharFormat mark;
    mark.paragraph = ParagraphRef(Centred());
    builder.AppendParagraphBreak(builder.Intern(mark));
    builder.Append(u"indented", pane::store::FormatTable::kPaneFormat);
    Document document = builder.Finish();
    document.SetLastParagraph(ParagraphRef(Indented()));
    return document;
}

std::vector<ParagraphFormat> FormatsOf(const Document &document)
{
    std::vector<ParagraphFormat> formats;
    for (Position at = 0;; ++at) {
        at = document.ParagraphEnd(at);
        formats.push_back(document.ParagraphFormatAt(at));
        if (at == document.Length())
            return formats;
    }
}

struct EditCase {
    const char *name;
    Position from;
    Position to;
    std::u16string text;
    std::u16string after;
    std::vector<ParagraphFormat> formats;
};

std::ostream &operator<<(std::ostream &out, const EditCase &c) { return out << c.name; }

class ParagraphEdits : public testing::TestWithParam<EditCase> {};

TEST_P(ParagraphEdits, KeepEachParagraphsFormatAndUndoBringsItBack)
{
    Document document = TwoParagraphs();
    pane::store::EditHistory history(document);
    const EditCase &edit = GetParam();
    history.Replace(edit.from, edit.to, edit.text, pane::store::FormatTable::kPaneFormat, true, {}, {});
    EXPECT_EQ(document.Text(), edit.after);
    EXPECT_EQ(FormatsOf(document), edit.formats);
    // Text typed never carries a paragraph's format, wherever it was typed.
    for (Position at = 0; at < document.Length(); ++at) {
        if (document.At(at) != u'\n') {
            EXPECT_TRUE(document.Formats().Get(document.FormatAt(at)).paragraph.Empty()) << at;
        }
    }

    history.Undo();
    EXPECT_EQ(document.Text(), u"centred\nindented");
    EXPECT_EQ(FormatsOf(document), (std::vector{Centred(), Indented()}));
    history.Redo();
    EXPECT_EQ(document.Text(), edit.after);
    EXPECT_EQ(FormatsOf(document), edit.formats);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ParagraphEdits,
    testing::Values(
        EditCase{"TypingInside", 3, 3, u"xy", u"cenxytred\nindented", {Centred(), Indented()}},
        EditCase{"EnterSplitsTheFirst", 3, 3, u"\n", u"cen\ntred\nindented", {Centred(), Centred(), Indented()}},
        EditCase{"EnterSplitsTheLast", 10, 10, u"\n", u"centred\nin\ndented", {Centred(), Indented(), Indented()}},
        EditCase{"EnterAtTheEnd", 16, 16, u"\n", u"centred\nindented\n", {Centred(), Indented(), Indented()}},
        EditCase{"PastedLines", 0, 0, u"a\nb\n", u"a\nb\ncentred\nindented", {Centred(), Centred(), Centred(), Indented()}},
        // The break removed, the paragraphs join in the format of the one that goes on.
        EditCase{"JoiningTakesTheLatersFormat", 7, 8, u"", u"centredindented", {Indented()}},
        EditCase{"ReplacingAcross", 2, 10, u"\n", u"ce\ndented", {Indented(), Indented()}}),
    CaseName());

// A paragraph's format in a fragment cut from the end of a document, as a save copies it.
TEST(ParagraphEdits, ACopyToTheEndKeepsTheLastParagraphsFormat)
{
    const Document document = TwoParagraphs();
    EXPECT_EQ(FormatsOf(Document(document.Copy(0, document.Length()))), (std::vector{Centred(), Indented()}));
    EXPECT_EQ(FormatsOf(Document(document.Copy(0, 3))), (std::vector{ParagraphFormat{}}));
}

// A paragraph given another format, the first (its break carries it) or the last (the
// document does): its text stays, and one undo brings the format back.
TEST(ParagraphEdits, AParagraphsNewFormatIsOneStep)
{
    ParagraphFormat bulleted = Indented();
    bulleted.bullet = u'\u2022';
    for (const Position at : {Position(3), Position(12)}) {
        Document document = TwoParagraphs();
        pane::store::EditHistory history(document);
        history.SetParagraph(at, ParagraphRef(bulleted), {at, at});
        const std::vector<ParagraphFormat> changed = at < 8 ? std::vector{bulleted, Indented()} : std::vector{Centred(), bulleted};
        EXPECT_EQ(document.Text(), u"centred\nindented") << at;
        EXPECT_EQ(FormatsOf(document), changed) << at;
        EXPECT_EQ(history.Undo(), (pane::store::Selection{at, at}));
        EXPECT_EQ(FormatsOf(document), (std::vector{Centred(), Indented()})) << at;
        history.Redo();
        EXPECT_EQ(FormatsOf(document), changed) << at;
        EXPECT_EQ(document.Text(), u"centred\nindented") << at;
    }
}

} // namespace
