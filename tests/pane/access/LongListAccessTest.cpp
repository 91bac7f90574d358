// A list longer than an int counts, as a screen reader meets it through Qt's accessibility
// interfaces: a window of it around the caret, whose count, caret, text and ranges agree at
// either end of the list and in between, and whose moves and edits are told where they are.
#include "pane/access/AccessibleEvents.h"
#include "pane/access/OffsetWindow.h"
#include "pane/widget/RichEdit.h"
#include "tests/pane/access/TenDigitList.h"
#include "tests/pane/access/ToldEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace access_tests;
using pane::access::kAccessibleTextLimit;
using pane::access::OffsetWindow;

constexpr int kSpan = int(OffsetWindow::kSpan);

class LongListAccess : public testing::Test {
protected:
    void SetUp() override
    {
        pane_.resize(482, 192);
        pane_.show();
        QApplication::setActiveWindow(&pane_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pane_));
        pane_.setFocus();
        pane::access::AccessibleEvents::SetSink(Record);
        pane_.SetDocument(TenDigitDocument(TenDigitList::kLongCount));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&pane_);
        ASSERT_NE(accessible, nullptr);
        text_ = accessible->textInterface();
        ASSERT_NE(text_, nullptr);
        told.clear();
    }
    void TearDown() override { pane::access::AccessibleEvents::SetSink(nullptr); }

    // The line at the caret, checked to be the text its range names.
    QString LineAtCaret()
    {
        int start = -1;
        int end = -1;
        const QString line = text_->textAtOffset(text_->cursorPosition(), QAccessible::LineBoundary, &start, &end);
        EXPECT_LE(0, start);
        EXPECT_LE(text_->cursorPosition(), end);
        EXPECT_LE(end, text_->characterCount());
        EXPECT_EQ(text_->text(start, end), line);
        return line;
    }

    // A move of the window, as told: its new text replacing the old, then the caret.
    std::vector<Told> WindowMovedWithCaretAt(int caret)
    {
        const QString blanks(qsizetype(kAccessibleTextLimit), QLatin1Char(' '));
        return {Updated(0, blanks, text_->text(0, text_->characterCount())), CaretAt(caret)};
    }

    TRichEdit pane_;
    QAccessibleTextInterface *text_ = nullptr;
};

TEST_F(LongListAccess, TheEndIsReadAndTypedAtThroughAWindowAroundTheCaret)
{
    EXPECT_EQ(text_->characterCount(), kSpan);
    EXPECT_EQ(text_->text(0, 22), QStringLiteral("1000000000 1000000001 "));

    QTest::keyClick(&pane_, Qt::Key_End, Qt::ControlModifier);
    const int count = text_->characterCount();
    EXPECT_EQ(count, kSpan);
    EXPECT_EQ(text_->cursorPosition(), count);
    EXPECT_EQ(text_->text(count - 22, count), QStringLiteral("1199999998 1199999999 "));
    EXPECT_TRUE(LineAtCaret().endsWith(QStringLiteral("1199999998 1199999999 ")));
    EXPECT_EQ(told, WindowMovedWithCaretAt(count));
    told.clear();

    QTest::keyClicks(&pane_, QStringLiteral("7"));
    EXPECT_EQ(text_->characterCount(), count + 1);
    EXPECT_EQ(text_->cursorPosition(), count + 1);
    EXPECT_EQ(text_->text(count - 22, count + 1), QStringLiteral("1199999998 1199999999 7"));
    EXPECT_TRUE(LineAtCaret().endsWith(QStringLiteral("1199999999 7")));
    EXPECT_EQ(told, (std::vector{Inserted(count, QStringLiteral("7")), CaretAt(count + 1)}));
}

TEST_F(LongListAccess, TheWindowFollowsACaretSetPastItsEdge)
{
    // Where a screen reader puts the caret, past the last offset it was given: the window moves
    // to centre on it, and the text there is the list's.
    text_->setCursorPosition(kSpan);
    EXPECT_EQ(text_->cursorPosition(), kSpan / 2);
    EXPECT_EQ(told, WindowMovedWithCaretAt(kSpan / 2));
    // The position 2^30 is the second digit of the 97,612,893rd number after the first.
    const int caret = text_->cursorPosition();
    EXPECT_EQ(text_->text(caret - 1, caret + 10), QStringLiteral("1097612893 "));
    EXPECT_TRUE(LineAtCaret().contains(QStringLiteral("1097612893 ")));
    // The window now starts inside a line: that line is cut where the window starts, its text
    // and its range alike.
    int start = -1;
    int end = -1;
    const QString first = text_->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(text_->text(start, end), first);
    told.clear();

    QTest::keyClick(&pane_, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text_->cursorPosition(), 0);
    EXPECT_EQ(text_->text(0, 11), QStringLiteral("1000000000 "));
    EXPECT_EQ(told, WindowMovedWithCaretAt(0));
}

} // namespace
