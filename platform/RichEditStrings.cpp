#include "RichEdit.h"

#include "Exception.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// QSaveFile replaces the file by renaming over it, which would succeed for a read-only file
// and fail only late for a folder: refuse both at creation, as creating the file would.
bool MayReplace(const QString &fileName)
{
    const QFileInfo info(fileName);
    return !info.exists() || (!info.isDir() && info.isWritable());
}

} // namespace

void TRichEditStrings::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(fileName));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Erreur au chargement du flux"));
    file.close();

    // The whole file is read before the pane changes, so a failed load leaves it as it was.
    owner_.SetDocument(rtf::ReadRichText(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

void TRichEditStrings::SaveToFile(const QString &fileName)
{
    // Written beside the old file, which is replaced only once the new one is whole on disk.
    QSaveFile file(fileName);
    if (!MayReplace(fileName) || !file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Impossible de créer le fichier %1").arg(fileName));
    const bool written = rtf::WriteRtf(owner_.Document(), [&file](std::string_view piece) {
        return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
    });
    if (!written || !file.commit())
        throw Exception(QStringLiteral("Erreur à l'enregistrement du flux"));
}
