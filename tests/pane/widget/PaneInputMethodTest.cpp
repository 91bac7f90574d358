// Input methods, dead keys and compose: what they commit is typed; what they ask is answered.
#include "tests/pane/widget/PaneWindowFixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the pane with hand-made input method events, so no input method of the platform is
// needed. QApplication::sendEvent returns after the pane has handled the event, which lets a test
// check the text on the next line.
class PaneInputMethod : public PaneInWindow {
protected:
    void Preedit(const QString &text)
    {
        // Carries preedit text and no commit string, so Text() must stay as it was.
        QInputMethodEvent event(text, {});
        QApplication::sendEvent(pane_, &event);
    }
    void Commit(const QString &text, int replaceFrom = 0, int replaceLength = 0)
    {
        // replaceFrom counts from the caret, negative for text before it; with both numbers left
        // at 0, only a selection is replaced.
        QInputMethodEvent event;
        event.setCommitString(text, replaceFrom, replaceLength);
        QApplication::sendEvent(pane_, &event);
    }
    QVariant Query(Qt::InputMethodQuery query) const { return pane_->inputMethodQuery(query); }
};

TEST_F(PaneInputMethod, ADeadKeyTypesOnlyTheCharacterItComposes)
{
    Type(QStringLiteral("2 "));
    Preedit(QStringLiteral("\u00B4"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 "));
    Commit(QStringLiteral("\u00E9"));
    Type(QStringLiteral("3"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 \u00E93"));
    EXPECT_EQ(Caret(), 4);
    // Typed with the keys around it, as one step.
    Key(Qt::Key_Z, Qt::ControlModifier);
    // One undo empties the pane: the "2 " before, the committed character and the "3" after count
    // as a single step.
    EXPECT_EQ(pane_->Text(), QString());
}

TEST_F(PaneInputMethod, ACommitReplacesTheSelection)
{
    SetPlainText(QStringLiteral("2 3 5"));
    pane_->SetSelection({2, 3});
    Commit(QStringLiteral("\u0153"));
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 \u0153 5"));
    EXPECT_EQ(Caret(), 3);
}

TEST_F(PaneInputMethod, ACommitReplacesTheTextItNamesAroundTheCaret)
{
    // A compose sequence that the input method first typed as it went, then replaces.
    Type(QStringLiteral("2 oe"));
    // The caret is at 4, so -2 with length 2 names 2..4, the "oe"; one character replaces two and
    // the caret ends at 3.
    Commit(QStringLiteral("\u0153"), -2, 2);
    EXPECT_EQ(pane_->Text(), QStringLiteral("2 \u0153"));
    EXPECT_EQ(Caret(), 3);
}

TEST_F(PaneInputMethod, QueriesAreAnsweredFromTheTextAroundTheCaret)
{
    SetPlainText(QStringLiteral("2 3 5\n7"));
    // Anchor 1 and caret 3 differ so that the two queries can't be confused; between them lies "
    // 3".
    pane_->SetSelection({1, 3});
    EXPECT_TRUE(Query(Qt::ImEnabled).toBool());
    EXPECT_EQ(Query(Qt::ImSurroundingText).toString(), QStringLiteral("2 3 5\n7"));
    EXPECT_EQ(Query(Qt::ImCursorPosition).toInt(), 3);
    EXPECT_EQ(Query(Qt::ImAnchorPosition).toInt(), 1);
    EXPECT_EQ(Query(Qt::ImCurrentSelection).toString(), QStringLiteral(" 3"));
    EXPECT_TRUE(Query(Qt::ImHints).toInt() & Qt::ImhMultiLine);
    // Where the caret is drawn, in the pane's own coordinates, for the input method's window.
    EXPECT_EQ(Query(Qt::ImCursorRectangle).toRect(), CaretShown().translated(pane_->viewport()->pos()));
    EXPECT_EQ(Query(Qt::ImFont).value<QFont>(), pane_->font());
}

TEST_F(PaneInputMethod, InALongListTheQueriesSeeOnlyTheTextNearTheCaret)
{
    const std::string list = PrimesUpTo(1000000);
    pane_->SetText(list);
    const pane::Position middle = pane::Position(list.size() / 2);
    pane_->SetSelection({middle, middle});
    const QString around = Query(Qt::ImSurroundingText).toString();
    const int cursor = Query(Qt::ImCursorPosition).toInt();
    EXPECT_LE(around.size(), 1024);
    EXPECT_GT(cursor, 0);
    // The answer is a window on the list: its first character lies at middle - cursor, and both
    // halves must match the list around the caret. Bytes and positions agree here only while the
    // list is ASCII.
    EXPECT_EQ(around.left(cursor).toStdString(), list.substr(std::size_t(middle) - std::size_t(cursor), std::size_t(cursor)));
    EXPECT_EQ(around.mid(cursor).toStdString(), list.substr(std::size_t(middle), std::size_t(around.size() - cursor)));
}

} // namespace
