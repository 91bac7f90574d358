#include "tests/pane/widget/PaneWindowFixture.h"

#include "pane/store/DocumentBuilder.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

void PaneInWindow::SetUp()
{
    auto *layout = new QVBoxLayout(&window_);
    before_ = new QPushButton(QStringLiteral("Avant"), &window_);
    pane_ = new TRichEdit(&window_);
    after_ = new QPushButton(QStringLiteral("Chercher"), &window_);
    layout->addWidget(before_);
    layout->addWidget(pane_);
    layout->addWidget(after_);
    pane_->setFixedSize(482, 192);
    window_.show();
    // Without a window manager (Xvfb) the window asks for the focus itself.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    pane_->setFocus();
}

void PaneInWindow::SetPlainText(const QString &text)
{
    pane::store::DocumentBuilder builder;
    builder.Append(text.toStdU16String(), pane::store::FormatTable::kPaneFormat);
    pane_->SetDocument(builder.Finish());
}

void PaneInWindow::Type(const QString &text)
{
    // As a keyboard types each character, accented ones included.
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, pane_, Qt::Key(character.toUpper().unicode()), QString(character),
                            Qt::NoModifier);
}

void PaneInWindow::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(pane_, key, modifiers);
}

void PaneInWindow::WaitUntilCounted()
{
    const QScrollBar *bar = pane_->verticalScrollBar();
    QDeadlineTimer deadline(10000);
    int maximum = -1;
    // Counted, and the scroll bar has taken the count: a slow machine (an instrumented build)
    // may hold an estimate steady for a while mid-count.
    for (int stable = 0; (stable < 5 || !pane_->LinesCounted()) && !deadline.hasExpired();) {
        QTest::qWait(10);
        stable = bar->maximum() == maximum ? stable + 1 : 0;
        maximum = bar->maximum();
    }
}

qreal PaneInWindow::RowHeight() const
{
    const QFontMetricsF metrics(pane_->font());
    return metrics.ascent() + metrics.descent() + metrics.leading();
}

QPoint PaneInWindow::RowPoint(int row, int x) const
{
    // The text starts a few pixels below the top edge.
    return QPoint(x, int(pane::view::ShownLines::kMargin + (row + 0.5) * RowHeight()));
}

std::string PrimesUpTo(int limit)
{
    std::vector<bool> composite(std::size_t(limit) + 1);
    std::string list;
    for (int n = 2; n <= limit; ++n) {
        if (composite[std::size_t(n)])
            continue;
        list += std::to_string(n) + ' ';
        for (long long multiple = (long long)n * n; multiple <= limit; multiple += n)
            composite[std::size_t(multiple)] = true;
    }
    return list;
}
