#pragma once

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <ostream>
#include <string>

class QIODevice;

// Failures print texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A fresh temporary folder for results files, and the file systems a test mounts in it, taken
// down at its end.
class ResultsFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    void TearDown() override;

    QString Path(const QString &name) const { return folder_.filePath(name); }
    QString ResultsPath() const { return Path(QStringLiteral("Nombre premier.txt")); }
    // `folder` was mounted on: unmount it at the end.
    QString UnmountAtTheEnd(const QString &folder)
    {
        mounted_ << folder;
        return folder;
    }

    QTemporaryDir folder_;

private:
    QStringList mounted_;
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
// lstat of the name itself; a missing name gives a zero status.
struct stat StatusOf(const QString &path);
void Symlink(const QString &target, const QString &link);
void MakeFifo(const QString &path);
void HardLink(const QString &path, const QString &otherName);
// The names in a folder, hidden ones too.
QStringList NamesIn(const QString &folder);

// Writes `bytes` a piece at a time, as the list's writer does, calling `after` with the count
// written so far after each piece; false when a write fails.
bool WriteInPieces(QIODevice &file, const QByteArray &bytes,
                   const std::function<void(qsizetype written)> &after = {});

// What a load of the results file reads; "" when it fails.
QByteArray Loaded(const QString &path);

// Who may run a case: some need root (another owner, a device node), others a user whom
// permissions stop (the unprivileged pass runs those when the tests run as root).
enum class Runner { Anyone, Root, NotRoot };

// Why the current user cannot run a case of that kind, or "" when it can.
std::string SkipReason(Runner runner);
