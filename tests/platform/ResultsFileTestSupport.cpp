#include "tests/platform/ResultsFileTestSupport.h"

#include "platform/files/ResultsFile.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>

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

struct stat StatusOf(const QString &path)
{
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

void Symlink(const QString &target, const QString &link)
{
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

void MakeFifo(const QString &path)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0666), 0);
}

void ResultsFileTest::TearDown()
{
    for (const QString &folder : mounted_)
        umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

std::string SkipReason(Runner runner)
{
    if (runner == Runner::Root && geteuid() != 0)
        return "needs root";
    if (runner == Runner::NotRoot && geteuid() == 0)
        return "root ignores permissions: the unprivileged pass runs this case";
    return {};
}

void HardLink(const QString &path, const QString &otherName)
{
    ASSERT_EQ(link(QFile::encodeName(path).constData(), QFile::encodeName(otherName).constData()), 0);
}

QStringList NamesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool WriteInPieces(QIODevice &file, const QByteArray &bytes, const std::function<void(qsizetype written)> &after)
{
    constexpr qsizetype kPiece = 64 << 10;
    for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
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
        ReadResultsFile(path, [&](std::string_view bytes, const auto &) { loaded = QByteArray(bytes.data(), qsizetype(bytes.size())); });
        return loaded;
    } catch (const Exception &) {
        return {};
    }
}
