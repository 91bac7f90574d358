#pragma once

#include "pane/widget/RichEdit.h"
#include "platform/Exception.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A pane in a fresh temporary current directory, where the results file lives.
class PaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        previous_ = QDir::currentPath();
        QDir::setCurrent(folder_.path());
    }
    void TearDown() override { QDir::setCurrent(previous_); }

    static QString FileName() { return QStringLiteral("Nombre premier.txt"); }
    QString Path(const QString &name) const { return folder_.filePath(name); }

    // The pane's content as if typed: one paragraph a line, in the pane's own format.
    void SetPlainText(const QString &text);

    static void WriteFile(const QString &name, const QByteArray &bytes);
    static QByteArray ReadFile(const QString &name);
    // The message of the Exception that `action` throws, or "" when it throws none.
    template <class Action> static QString ErrorOf(Action action)
    {
        try {
            action();
        } catch (const Exception &error) {
            return error.Message;
        }
        return {};
    }

    TRichEdit pane_;
    QTemporaryDir folder_;

private:
    QString previous_;
};
