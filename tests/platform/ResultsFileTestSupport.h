#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

class QIODevice;

// Failures print texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fresh temporary folder for results files.
class ResultsFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString Path(const QString &name) const { return folder_.filePath(name); }
    QString ResultsPath() const { return Path(QStringLiteral("Nombre premier.txt")); }

    QTemporaryDir folder_;
};

// The message of the Exception that `action` throws, or "" when it throws none.
template <class Action> QString ErrorOf(Action action)
{
    try {
        action();
    } catch (const Exception &error) {
        return error.Message;
    }
    return {};
}

void WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);
// The names in a folder, hidden ones too.
QStringList NamesIn(const QString &folder);

// Writes `bytes` a piece at a time, as the list's writer does, calling `after` with the count
// written so far after each piece; false when a write fails.
bool WriteInPieces(QIODevice &file, const QByteArray &bytes,
                   const std::function<void(qsizetype written)> &after = {});

// What a load of the results file reads; "" when it fails.
QByteArray Loaded(const QString &path);
