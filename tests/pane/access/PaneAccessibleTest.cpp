// The list pane as a screen reader meets it through Qt's accessibility interfaces: what it is,
// its text, caret and selection, the place of its characters, edits, and what it tells of
// each change.
#include "pane/access/AccessibleEvents.h"
#include "pane/access/PaneAccessible.h"
#include "pane/store/DocumentBuilder.h"
#include "pane/widget/RichEdit.h"
#include "tests/pane/access/ToldEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using namespace access_tests;
using pane::access::kAccessibleTextLimit;

// A list of the given length: "7 " over and over, one paragraph.
AnsiString ListOfLength(std::size_t length)
{
    AnsiString list;
    list.reserve(length);
    while (list.size() < length)
        list += "7 ";
    // The loop adds whole pairs, so an odd length overshoots by one: 5 grows to six characters and
    // is cut back to "7 7 7".
    list.resize(length);
    return list;
}

// The pane in a window as the program has it, named as the window names it, with a button
// to take the focus elsewhere.
class PaneAccessibility : public testing::Test {
protected:
    // The window is shown and activated before the pane takes the focus, since a widget has the
    // focus only in an active window, and the tests check the focused state and send keys. The
    // window owns the pane and the button as their Qt parent, so no test deletes them.
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window_);
        pane_ = new TRichEdit(&window_);
        pane_->setAccessibleName(QStringLiteral("Liste des nombres premiers"));
        button_ = new QPushButton(QStringLiteral("Chercher"), &window_);
        layout->addWidget(pane_);
        layout->addWidget(button_);
        // A fixed size keeps the wrapping width and the visible area the same in each test,
        // whatever the layout would give.
        pane_->setFixedSize(482, 192);
        window_.show();
        QApplication::setActiveWindow(&window_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        pane_->setFocus();
        accessible_ = QAccessible::queryAccessibleInterface(pane_);
        ASSERT_NE(accessible_, nullptr);
        // Both pointers are views of the interface in accessible_ and are not owned here. The
        // asserts below stop a test before it could call through a null one.
        text_ = accessible_->textInterface();
        editable_ = accessible_->editableTextInterface();
        ASSERT_NE(text_, nullptr);
        ASSERT_NE(editable_, nullptr);
        // Recording starts last, and the clear after it drops what an earlier test left in the
        // global list, so a test begins with no events from its own set-up.
        pane::access::AccessibleEvents::SetSink(Record);
        told.clear();
    }
    // The widgets live until the fixture itself is destroyed, which comes after TearDown, so
    // Record is no longer the sink by then.
    void TearDown() override { pane::access::AccessibleEvents::SetSink(nullptr); }

    // The whole text, read as a screen reader reads it: a unit after another from the start.
    QString ReadBy(QAccessible::TextBoundaryType unit, int *count)
    {
        QString read;
        int start = 0;
        int end = 0;
        QString piece = text_->textAtOffset(0, unit, &start, &end);
        // An empty piece ends the walk. The count is reset here and ends as the number of units
        // read.
        for (*count = 0; !piece.isEmpty(); ++*count) {
            // Each unit must begin where the text read so far ends, so a gap or an overlap is
            // reported at the unit that caused it.
            EXPECT_EQ(start, read.size());
            read += piece;
            // The old start goes in by value as the place to look past, and is then overwritten
            // with the start of the next unit, which moves the loop on.
            piece = text_->textAfterOffset(start, unit, &start, &end);
        }
        return read;
    }

    QWidget window_;
    TRichEdit *pane_ = nullptr;
    QPushButton *button_ = nullptr;
    QAccessibleInterface *accessible_ = nullptr;
    QAccessibleTextInterface *text_ = nullptr;
    QAccessibleEditableTextInterface *editable_ = nullptr;
};

TEST_F(PaneAccessibility, IsANamedEditableMultiLineText)
{
    // The cast shows that the pane's own interface class answers, not one that Qt supplies for a
    // plain widget.
    EXPECT_NE(dynamic_cast<pane::access::PaneAccessible *>(accessible_), nullptr);
    EXPECT_EQ(accessible_->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible_->text(QAccessible::Name), QStringLiteral("Liste des nombres premiers"));
    QAccessible::State state = accessible_->state();
    EXPECT_TRUE(state.editable);
    EXPECT_TRUE(state.multiLine);
    EXPECT_TRUE(state.selectableText);
    EXPECT_TRUE(state.focusable);
    EXPECT_TRUE(state.focused);
    EXPECT_FALSE(state.readOnly);
    // The state is a snapshot returned by value, so it is read again once the focus has moved.
    button_->setFocus();
    state = accessible_->state();
    EXPECT_FALSE(state.focused);
    EXPECT_TRUE(state.focusable);
}

TEST_F(PaneAccessibility, TextOfARangeAndCharacterCount)
{
    pane_->SetText("2 3 5 7 11 13 ");
    EXPECT_EQ(text_->characterCount(), 14);
    struct Range {
        int start;
        int end;
        const char *expected;
    };
    // Offsets outside the text are clamped: -4 counts as 0, and INT_MAX as the length, 14. A
    // reversed range such as 9 to 3 gives an empty string; its ends are not swapped.
    for (const Range &range : {Range{0, 14, "2 3 5 7 11 13 "}, Range{2, 5, "3 5"}, Range{0, INT_MAX, "2 3 5 7 11 13 "},
                               Range{-4, 3, "2 3"}, Range{9, 3, ""}, Range{14, 20, ""}}) {
        EXPECT_EQ(text_->text(range.start, range.end), QString::fromLatin1(range.expected))
            << range.start << ", " << range.end;
    }
    EXPECT_EQ(accessible_->text(QAccessible::Value), QStringLiteral("2 3 5 7 11 13 "));
    // A \r\n pair becomes one newline, so the offsets a reader uses count it once: three
    // characters, not four.
    pane_->SetText("a\r\nb");
    EXPECT_EQ(text_->text(0, text_->characterCount()), QStringLiteral("a\nb"));
}

TEST_F(PaneAccessibility, CaretAndSelectionReadAndSet)
{
    pane_->SetText("2 3 5 7 11 13 ");
    // The caret goes to 14, then two Shift+Left steps carry it back to 12 while the anchor stays
    // at 14.
    QTest::keyClick(pane_, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(pane_, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(pane_, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(text_->cursorPosition(), 12);
    EXPECT_EQ(text_->selectionCount(), 1);
    int start = -1;
    int end = -1;
    // The lower offset comes first whichever end the caret is at; the same holds below for an
    // anchor at 9 and a caret at 2.
    text_->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(12, 14));

    text_->setCursorPosition(4);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{4, 4}));
    EXPECT_EQ(text_->selectionCount(), 0);
    text_->setSelection(0, 9, 2);   // from the anchor to the caret
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{9, 2}));
    EXPECT_EQ(text_->cursorPosition(), 2);
    text_->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(2, 9));
    // There is no second selection, so index 1 is answered with 0, 0 and the values from the call
    // before do not linger.
    text_->selection(1, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 0));
    // Removing the selection leaves the text alone and collapses the selection onto the caret at
    // 2, not onto the anchor at 9.
    text_->removeSelection(0);
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{2, 2}));
    text_->addSelection(0, 3);   // one selection only: it takes the place of any other
    EXPECT_EQ(pane_->Selection(), (pane::store::Selection{0, 3}));
    // A caret position past the end is clamped to the length, 14.
    text_->setCursorPosition(INT_MAX);
    EXPECT_EQ(text_->cursorPosition(), 14);
}

TEST_F(PaneAccessibility, LinesAreTheLinesShownAndUnitsCoverTheText)
{
    // About ten lines of a list, wrapped at the pane's width.
    const AnsiString list = ListOfLength(800);
    pane_->SetText(list);
    const QString whole = QString::fromLatin1(list);
    int lines = 0;
    EXPECT_EQ(ReadBy(QAccessible::LineBoundary, &lines), whole);
    // This proves that the text really wrapped; the checks further down need a second line to
    // compare with the first.
    EXPECT_GT(lines, 5);
    for (const QAccessible::TextBoundaryType unit : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                                      QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                      QAccessible::NoBoundary}) {
        int count = 0;
        EXPECT_EQ(ReadBy(unit, &count), whole) << "unit " << int(unit);
    }

    // Each line starts at the left margin, below the one before.
    int start = 0;
    int end = 0;
    // A line's end offset is where the next line starts, so from here on end stands for the start
    // of the second line.
    text_->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    const QRect first = text_->characterRect(0);
    const QRect second = text_->characterRect(end);
    EXPECT_EQ(second.left(), first.left());
    // QRect's bottom() is top() + height() - 1, so this also accepts two lines that share one row
    // of pixels.
    EXPECT_GE(second.top(), first.bottom());
    // The line before the second is the first; in the middle of the second, it is the second.
    int before = -1;
    // Here start receives the end offset of the line before, so the pair below reads as the whole
    // first line, 0 to end.
    text_->textBeforeOffset(end, QAccessible::LineBoundary, &before, &start);
    EXPECT_EQ(std::pair(before, start), std::pair(0, end));
    int middleStart = 0;
    int middleEnd = 0;
    text_->textAtOffset(end + 3, QAccessible::LineBoundary, &middleStart, &middleEnd);
    EXPECT_EQ(middleStart, end);
    // Out of range: nothing.
    EXPECT_EQ(text_->textAtOffset(801, QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
}

TEST_F(PaneAccessibility, CharacterPlacesAndHitTestingOnScreen)
{
    pane_->SetText(ListOfLength(20000));
    // Character rectangles and hit points are in screen coordinates, so the viewport is mapped to
    // them before any comparison.
    const QRect shown(pane_->viewport()->mapToGlobal(QPoint(0, 0)), pane_->viewport()->size());
    for (const int offset : {0, 1, 5, 80, 120}) {
        const QRect place = text_->characterRect(offset);
        EXPECT_FALSE(place.isEmpty()) << offset;
        EXPECT_TRUE(shown.contains(place)) << offset;
        // The centre of a character's rectangle must lead back to the same offset, which checks
        // the two mappings against each other.
        EXPECT_EQ(text_->offsetAtPoint(place.center()), offset) << offset;
    }
    // A point outside the viewport is answered with -1, not with the nearest character.
    EXPECT_EQ(text_->offsetAtPoint(shown.topLeft() - QPoint(5, 5)), -1);

    // Far below, a character has no place until it is scrolled to; the caret stays.
    EXPECT_TRUE(text_->characterRect(15000).isEmpty());
    text_->scrollToSubstring(15000, 15002);
    EXPECT_TRUE(shown.contains(text_->characterRect(15000)));
    EXPECT_EQ(text_->cursorPosition(), 0);
}

TEST_F(PaneAccessibility, EditsAreTheUsersAndCanBeUndone)
{
    pane_->SetText("2 3 5 ");
    editable_->insertText(6, QStringLiteral("7 "));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5 7 "));
    editable_->deleteText(0, 2);
    EXPECT_EQ(pane_->Text(), QStringLiteral("3 5 7 "));
    editable_->replaceText(0, 1, QStringLiteral("trois"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("trois 5 7 "));
    editable_->deleteText(3, 3);   // nothing to delete: no step to undo
    // Each of the three real edits is one step. Had the empty deletion made a fourth, three undos
    // would stop at "2 3 5 7 ".
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 3 5 "));
    accessible_->setText(QAccessible::Value, QStringLiteral("tout\r\nneuf"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("tout\nneuf"));
}

TEST_F(PaneAccessibility, AttributesOfAFormattedRunCanBeSplitByTheBridge)
{
    pane::store::CharFormat strong;
    strong.bold = true;
    strong.color = 0xFF0000u;
    strong.family = u"Evil;Font:Name";   // as a file may name a font
    strong.halfPoints = 24;
    pane::store::DocumentBuilder builder;
    // The three runs lie at 0 to 6, 6 to 14 and 14 to 19, the bounds checked below.
    builder.Append(u"plain ", pane::store::FormatTable::kPaneFormat);
    builder.Append(u"bold red", builder.Intern(strong));
    builder.Append(u" tail", pane::store::FormatTable::kPaneFormat);
    pane_->SetDocument(builder.Finish());

    int start = 0;
    int end = 0;
    const QString strongRun = text_->attributes(8, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(6, 14));
    // Qt's bridge splits on ';' then ':' and reads two parts of each piece.
    for (const QString &piece : strongRun.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        EXPECT_EQ(piece.split(QLatin1Char(':'), Qt::SkipEmptyParts).size(), 2) << piece.toStdString();
    // 24 half-points make 12pt, and 0xFF0000 splits into 255, 0, 0. The ';' and ':' of the family
    // name come out as spaces; left in, they would act as separators and break the pieces checked
    // above.
    for (const char *attribute : {"font-family:Evil Font Name;", "font-size:12pt;", "font-weight:bold;",
                                  "font-style:normal;", "color:rgb(255,0,0);"})
        EXPECT_TRUE(strongRun.contains(QLatin1String(attribute))) << strongRun.toStdString() << " lacks " << attribute;

    EXPECT_TRUE(text_->attributes(0, &start, &end).contains(QLatin1String("font-weight:normal;")));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 6));
    text_->attributes(-1, &start, &end);   // the end reads the last character
    EXPECT_EQ(std::pair(start, end), std::pair(14, 19));

    pane_->SetText("");
    // With no character to describe, the answer is empty and both offsets are -1.
    EXPECT_EQ(text_->attributes(0, &start, &end), QString());
    EXPECT_EQ(std::pair(start, end), std::pair(-1, -1));
}

TEST_F(PaneAccessibility, TypingDeletingAndSelectingAreTold)
{
    pane_->SetText("2 3 ");
    QTest::keyClick(pane_, Qt::Key_End, Qt::ControlModifier);
    // Setting the text and moving the caret may be told too, so the list is emptied to leave only
    // what the next key causes.
    told.clear();

    QTest::keyClicks(pane_, QStringLiteral("5"));
    // The whole list is compared, so order counts: the text change comes first, then the caret. No
    // selection event is expected, as nothing was selected.
    EXPECT_EQ(told, (std::vector{Inserted(4, QStringLiteral("5")), CaretAt(5)}));
    told.clear();

    // What a deletion removed is told in its own words.
    QTest::keyClick(pane_, Qt::Key_Backspace);
    EXPECT_EQ(told, (std::vector{Removed(4, QStringLiteral("5")), CaretAt(4)}));
    told.clear();

    pane_->SetSelection({2, 4});
    EXPECT_EQ(told, std::vector{Selected(2, 4)});
    told.clear();

    QTest::keyClicks(pane_, QStringLiteral("x"));
    // Typing over a selection is one update with both texts, not a removal and an insertion. The
    // selection it ends is told as an empty one at the caret.
    EXPECT_EQ(told, (std::vector{Updated(2, QStringLiteral("3 "), QStringLiteral("x")), CaretAt(3), Selected(3, 3)}));
    told.clear();

    QTest::keyClick(pane_, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(told.empty());
    // Undo is told as the same update with its two texts exchanged. The events after the first are
    // not checked.
    EXPECT_EQ(told.front(), Updated(2, QStringLiteral("x"), QStringLiteral("3 ")));
    told.clear();

    QTest::keyClick(pane_, Qt::Key_Home);
    EXPECT_EQ(told, (std::vector{CaretAt(0), Selected(0, 0)}));
}

TEST_F(PaneAccessibility, ReplacingTheWholeTextIsToldWithinTheLimit)
{
    pane_->SetText("2 3 ");
    told.clear();
    // More than twice the limit, so both the text inserted here and the text removed below have to
    // be cut.
    const std::size_t length = std::size_t(kAccessibleTextLimit) * 2 + 10;
    pane_->SetText(ListOfLength(length));
    ASSERT_FALSE(told.empty());
    // The old text is gone: its length in blanks, as Qt's text edits tell it.
    EXPECT_EQ(told.front().type, QAccessible::TextUpdated);
    EXPECT_EQ(told.front().removed, QStringLiteral("    "));
    EXPECT_EQ(told.front().inserted.size(), kAccessibleTextLimit);
    EXPECT_TRUE(told.front().inserted.startsWith(QStringLiteral("7 7 7 ")));
    told.clear();

    pane_->SetText("");
    ASSERT_FALSE(told.empty());
    // Nothing takes the old text's place, so this is a removal and not an update, and its blanks
    // stop at the limit too.
    EXPECT_EQ(told.front(), Removed(0, QString(qsizetype(kAccessibleTextLimit), QLatin1Char(' '))));
}

TEST_F(PaneAccessibility, AHugeRangeIsAnsweredCappedAndAtOnce)
{
    // A list of two and a half times what an answer holds: every way to ask for it all gets
    // its first piece.
    const std::size_t length = std::size_t(kAccessibleTextLimit) * 5 / 2;
    pane_->SetText(ListOfLength(length));
    EXPECT_EQ(text_->characterCount(), int(length));
    EXPECT_EQ(text_->text(0, text_->characterCount()).size(), kAccessibleTextLimit);
    EXPECT_EQ(text_->text(0, INT_MAX).size(), kAccessibleTextLimit);
    EXPECT_EQ(accessible_->text(QAccessible::Value).size(), kAccessibleTextLimit);
    int start = 0;
    int end = 0;
    // The long paragraph is answered in pieces that begin at multiples of the limit. Were the
    // limit 1000, the length would be 2500 and the last offset, 2499, would fall in the piece from
    // 2000 to 2500, which holds 500 characters.
    EXPECT_EQ(text_->textAtOffset(int(length) - 1, QAccessible::ParagraphBoundary, &start, &end).size(),
              qsizetype(length) - 2 * kAccessibleTextLimit);
    EXPECT_EQ(std::pair(start, end), std::pair(2 * int(kAccessibleTextLimit), int(length)));
    EXPECT_EQ(text_->textAtOffset(3, QAccessible::NoBoundary, &start, &end).size(), kAccessibleTextLimit);
    // The end, and a line there, answer as anywhere else.
    const QString lastLine = text_->textAtOffset(int(length), QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(lastLine.size(), end - start);
    EXPECT_EQ(end, int(length));
}

// A screen reader reads a paragraph's alignment and indents with each run's attributes, and a
// run stops at its paragraph's end, whose format it tells.
TEST_F(PaneAccessibility, AttributesTellTheParagraphsFormatAndTheRunsEffects)
{
    pane::store::CharFormat marked;
    marked.strike = true;
    marked.script = pane::store::CharFormat::Script::Super;
    marked.highlight = 0xFFFF00u;
    pane::store::ParagraphFormat centred;
    centred.alignment = pane::store::ParagraphFormat::Alignment::Center;
    // Indents are held in twentieths of a point: 720 is told as 36pt and -360 as -18pt.
    centred.leftIndent = 720;
    centred.firstLineIndent = -360;
    pane::store::DocumentBuilder builder;
    // One character format covers both paragraphs here, yet the run has to break after the
    // newline: "left\n" is 0 to 5 and "but " is 5 to 9.
    builder.Append(u"left\nbut ", pane::store::FormatTable::kPaneFormat);
    builder.Append(u"this", builder.Intern(marked));
    pane::store::Document document = builder.Finish();
    // This formats the paragraph after the last newline; the first one keeps the default and is
    // told as left-aligned.
    document.SetLastParagraph(pane::store::ParagraphRef(centred));
    pane_->SetDocument(std::move(document));

    int start = 0;
    int end = 0;
    const QString left = text_->attributes(1, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 5));
    EXPECT_TRUE(left.contains(QLatin1String("text-align:left;"))) << left.toStdString();
    const QString centredRun = text_->attributes(6, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(5, 9));
    for (const char *attribute : {"text-align:center;", "margin-left:36pt;", "margin-right:0pt;", "text-indent:-18pt;"})
        EXPECT_TRUE(centredRun.contains(QLatin1String(attribute))) << centredRun.toStdString() << " lacks " << attribute;
    const QString effects = text_->attributes(10, &start, &end);
    for (const char *attribute : {"text-line-through-type:single;", "text-position:super;", "background-color:rgb(255,255,0);"})
        EXPECT_TRUE(effects.contains(QLatin1String(attribute))) << effects.toStdString() << " lacks " << attribute;
}

} // namespace
