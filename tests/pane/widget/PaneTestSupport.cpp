/*
 * Fills the pane through a DocumentBuilder, without keystrokes or undo steps to set up, and
 * exchanges raw bytes with files.
 */
#include "tests/pane/widget/PaneTestSupport.h"

#include "pane/store/DocumentBuilder.h"

#include <QFile>

void PaneTest::SetPlainText(const QString &text)
{
    pane::store::DocumentBuilder builder;
    builder.Append(text.toStdU16String(), pane::store::FormatTable::kPaneFormat);
    pane_.SetDocument(builder.Finish());
}

void PaneTest::WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray PaneTest::ReadFile(const QString &name)
{
    QFile file(name);
    // A file that can't be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
