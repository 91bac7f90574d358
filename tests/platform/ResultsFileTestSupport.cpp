/*
 * Lets tests plant and inspect files straight through QFile, apart from the code under test; only
 * Loaded goes through ReadResultsFile.
 */
#include "tests/platform/ResultsFileTestSupport.h"

#include "platform/files/ResultsFile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <algorithm>

// A failed assertion returns from this function only; the calling test runs on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList NamesIn(const QString &folder)
{
    // On Unix, System adds FIFOs, devices and dangling links; the name order lets tests compare
    // whole lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool WriteInPieces(QIODevice &file, const QByteArray &bytes, const std::function<void(qsizetype written)> &after)
{
    constexpr qsizetype kPiece = 64 << 10;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
        // The last piece may be shorter: 100 KiB goes as 64, then 36.
        const qsizetype length = std::min(kPiece, bytes.size() - at);
        if (file.write(bytes.constData() + at, length) != length)
            return false;
        if (after)
            after(at + length);
    }
    return true;
}

QByteArray Loaded(const QString &path)
{
    try {
        QByteArray loaded;
        // Copies the bytes, so the result does not depend on how long the view lasts.
        ReadResultsFile(path, [&](std::string_view bytes, const auto &) { loaded = QByteArray(bytes.data(), qsizetype(bytes.size())); });
        return loaded;
    } catch (const Exception &) {
        return {};
    }
}
