// Undo and redo as the user meets them, and the format that typed text takes.
#include "tests/pane/widget/PaneWindowFixture.h"

#include "pane/store/DocumentBuilder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

// Undo and redo are pressed as shortcuts, so these tests cover the key handling along with the
// history behind it.
class PaneUndo : public PaneInWindow {
protected:
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Y, Qt::ControlModifier); }
    // The addresses of the document's chunks, in order. Comparing two such lists tells whether the
    // chunks are the same objects, not whether their text is equal. The pointers own nothing.
    std::vector<const pane::store::TextChunk *> Chunks() const
    {
        std::vector<const pane::store::TextChunk *> chunks;
        for (std::size_t index = 0; index < pane_->Document().ChunkCount(); ++index)
            chunks.push_back(&pane_->Document().Chunk(index));
        return chunks;
    }
};

TEST_F(PaneUndo, TypingIsUndoneAndRedoneAsOneStep)
{
    // Five separate key events, which a single undo must take back together.
    Type(QStringLiteral("2 3 5"));
    Undo();
    EXPECT_EQ(pane_->Text(), QString());
    EXPECT_EQ(Caret(), 0);
    Redo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5"));
    EXPECT_EQ(Caret(), 5);
}

struct RedoKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class RedoByKey : public PaneUndo, public testing::WithParamInterface<RedoKey> {};

// Ctrl+Shift+Z differs from undo by Shift alone. Were Shift ignored, the key would undo once more
// and the text would stay empty.
TEST_P(RedoByKey, RedoesWhatWasUndone)
{
    Type(QStringLiteral("7"));
    Undo();
    Key(GetParam().key, GetParam().modifiers);
    EXPECT_EQ(pane_->Text(), QStringLiteral("7"));
}

INSTANTIATE_TEST_SUITE_P(Keys, RedoByKey,
                         testing::Values(RedoKey{"CtrlY", Qt::Key_Y, Qt::ControlModifier},
                                         RedoKey{"CtrlShiftZ", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}),
                         CaseName());

TEST_F(PaneUndo, MovingTheCaretEndsATypingStep)
{
    Type(QStringLiteral("2 3"));
    // Left and Right bring the caret back to 3, where it was. The new typing continues at the same
    // place, so only the movement itself can have ended the step.
    Key(Qt::Key_Left);
    Key(Qt::Key_Right);
    Type(QStringLiteral(" 5"));
    Undo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3"));
    Undo();
    EXPECT_EQ(pane_->Text(), QString());
    // Both steps are used up by now: one more undo changes nothing.
    Undo();
    EXPECT_EQ(pane_->Text(), QString());
}

TEST_F(PaneUndo, UndoingTypingOverASelectionBringsTheSelectionBack)
{
    SetPlainText(QStringLiteral("2 3 5 7"));
    // A backward selection over "3 5", with the caret at its left end. Undo must restore that
    // direction too, not just the range.
    pane_->SetSelection({5, 2});
    Type(QStringLiteral("11 13"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 11 13 7"));
    Undo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5 7"));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{5, 2}));
    Redo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 11 13 7"));
    // Five characters typed from position 2 put the caret at 7.
    EXPECT_EQ(Caret(), 7);
}

TEST_F(PaneUndo, APasteAndACutAreOneStepEach)
{
    SetPlainText(QStringLiteral("2 3 5 7"));
    QGuiApplication::clipboard()->setText(QStringLiteral("11 13 17 "));
    pane_->SetSelection({2, 2});
    Key(Qt::Key_V, Qt::ControlModifier);
    // After the paste the text is "2 11 13 17 3 5 7", so the cut takes "2 11 ". Setting the
    // selection is not a step of its own: the first undo reverses the cut and the second the
    // paste.
    pane_->SetSelection({0, 5});
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("13 17 3 5 7"));
    Undo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 11 13 17 3 5 7"));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{0, 5}));
    Undo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5 7"));
    Redo();
    Redo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("13 17 3 5 7"));
}

TEST_F(PaneUndo, DeletingAWholeListIsUndoneAndRedoneWithoutCopyingIt)
{
    const std::string list = PrimesUpTo(1000000);
    pane_->SetText(list);
    const std::vector<const pane::store::TextChunk *> chunks = Chunks();
    // With only a chunk or two, the comparison of addresses below would say little about a large
    // text.
    ASSERT_GT(chunks.size(), 4u);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    EXPECT_EQ(pane_->Document().Length(), 0);
    Undo();
    EXPECT_EQ(pane_->Document().Length(), pane::Position(list.size()));
    // The very chunks that were deleted are back: nothing was copied either way.
    EXPECT_EQ(Chunks(), chunks);
    // Equal addresses don't prove that the characters inside are unchanged, so the text is
    // compared as well.
    EXPECT_EQ(pane_->Text().toStdString(), list);
    Redo();
    EXPECT_EQ(pane_->Document().Length(), 0);
    Undo();
    EXPECT_EQ(Chunks(), chunks);
}

TEST_F(PaneUndo, ANewTextCannotBeUndone)
{
    Type(QStringLiteral("2 3"));
    // Setting the text drops the typing from the history and adds no step of its own, so the undo
    // below finds nothing to do.
    pane_->SetText("5 7 ");
    Undo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("5 7 "));
}

TEST_F(PaneUndo, ANewTextThatFailsLeavesTheTextItsSelectionAndItsHistory)
{
    Type(QStringLiteral("2 3 5"));
    pane_->SetSelection({2, 5});
    // ReplaceContent is given a function that builds the new document, here one that fails. The
    // lambda needs its explicit return type: its body only throws, and void would be deduced.
    EXPECT_THROW(pane_->Pane().ReplaceContent([]() -> pane::store::Document { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5"));
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{2, 5}));
    // Paints at once instead of waiting for the event loop, so that the pane draws the text it
    // kept before the history is tried.
    pane_->viewport()->repaint();
    Undo();
    EXPECT_EQ(pane_->Text(), QString());
    Redo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5"));
}

TEST_F(PaneUndo, AnEditAfterUndoLeavesNothingToRedo)
{
    Type(QStringLiteral("2"));
    Undo();
    // Typing 3 discards the undone 2, so the redo that follows has nothing to bring back.
    Type(QStringLiteral("3"));
    Redo();
    EXPECT_EQ(pane_->Text(), QStringLiteral("3"));
}

// Typed text takes the format of the character before it, or after it at a paragraph's start.
struct FormatCase {
    const char *name;
    pane::store::Selection selection;
    const char *expected;   // "bold", "italic" or "plain"
};

class TypedFormat : public PaneInWindow, public testing::WithParamInterface<FormatCase> {};

TEST_P(TypedFormat, ComesFromTheTextAround)
{
    // "ab" bold, "cd" plain, a break, "ef" italic.
    pane::store::DocumentBuilder builder;
    pane::store::CharFormat format;
    format.bold = true;
    const pane::store::FormatId bold = builder.Intern(format);
    // Cleared before the second Intern, or the italic id would be bold as well and the italic
    // cases would fail.
    format.bold = false;
    format.italic = true;
    const pane::store::FormatId italic = builder.Intern(format);
    builder.Append(u"ab", bold);
    builder.Append(u"cd", pane::store::FormatTable::kPaneFormat);
    builder.AppendParagraphBreak(pane::store::FormatTable::kPaneFormat);
    builder.Append(u"ef", italic);
    pane_->SetDocument(builder.Finish());
    pane_->SetSelection(GetParam().selection);
    Type(QStringLiteral("x"));

    // The lower end whichever way the selection runs: {3, 1} gives 1. The typed x replaces the
    // selection and lands there.
    const pane::Position typed = GetParam().selection.Start();
    // Stops here if the x is elsewhere, since the format of some other character would then be
    // checked.
    ASSERT_EQ(pane_->Document().At(typed), u'x');
    const pane::store::CharFormat &typedFormat = pane_->Document().Formats().Get(pane_->Document().FormatAt(typed));
    // A std::string, so that == compares characters and not the addresses of literals. With
    // "plain" both expectations are false.
    const std::string expected = GetParam().expected;
    EXPECT_EQ(typedFormat.bold, expected == "bold");
    EXPECT_EQ(typedFormat.italic, expected == "italic");
}

// The positions are a 0, b 1, c 2, d 3, the break 4, e 5, f 6. OverASelection replaces the bold b
// and the plain c and takes its format from the a before them. At 5 the character before is the
// break, so the e decides. Over the whole text nothing comes before, and the bold a that is
// replaced decides.
INSTANTIATE_TEST_SUITE_P(Places, TypedFormat,
                         testing::Values(FormatCase{"AfterBold", {2, 2}, "bold"},
                                         FormatCase{"WithinBold", {1, 1}, "bold"},
                                         FormatCase{"AfterPlain", {4, 4}, "plain"},
                                         FormatCase{"AtTheStartOfTheText", {0, 0}, "bold"},
                                         FormatCase{"AtAParagraphsStart", {5, 5}, "italic"},
                                         FormatCase{"OverASelection", {3, 1}, "bold"},
                                         FormatCase{"OverASelectionAfterTheBreak", {5, 7}, "italic"},
                                         FormatCase{"OverTheWholeText", {0, 7}, "bold"}),
                         CaseName());

} // namespace
