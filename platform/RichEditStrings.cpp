#include "RichEdit.h"

#include "Exception.h"
#include "PaneDocument.h"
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
    const rtf::RichDocument content = rtf::ReadRichText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    SetRichDocument(*owner_.document(), content);
    owner_.moveCursor(QTextCursor::Start);
}

void TRichEditStrings::SaveToFile(const QString &fileName)
{
    const std::string content = rtf::WriteRtf(ToRichDocument(*owner_.document()));

    // Written beside the old file, which is replaced only once the new one is whole on disk.
    QSaveFile file(fileName);
    if (!MayReplace(fileName) || !file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Impossible de créer le fichier %1").arg(fileName));
    if (file.write(content.data(), qint64(content.size())) != qint64(content.size()) || !file.commit())
        throw Exception(QStringLiteral("Erreur à l'enregistrement du flux"));
}
