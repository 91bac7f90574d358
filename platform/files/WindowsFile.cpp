/*
 * Converts names for the wide-character API and turns QIODevice writes into WriteFile calls.
 */
#include "platform/files/WindowsFile.h"

#include <QDir>

#include <algorithm>

std::wstring WideName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName).toStdWString();
}

qint64 HandleWriter::writeData(const char *data, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        // WriteFile takes a 32-bit length, so 2.5 GiB goes as 1, 1 and 0.5 GiB.
        const DWORD piece = DWORD(std::min<qint64>(length - done, qint64(1) << 30));
        DWORD written = 0;
        if (!WriteFile(handle_, data + done, piece, &written, nullptr) || written == 0)
            return done > 0 ? done : -1;
        done += written;
    }
    return done;
}
