/*
 * Offers a copied fragment as plain text or RTF, building a document from it and converting only
 * when a format is requested.
 */
#include "PaneMimeData.h"

#include "RtfWriter.h"

namespace pane {
namespace {
const QString kPlainText = QStringLiteral("text/plain");
}

PaneMimeData::PaneMimeData(Fragment fragment) : fragment_(std::move(fragment)) {}

const QStringList &PaneMimeData::RtfFormats()
{
    static const QStringList formats{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    return formats;
}

QStringList PaneMimeData::formats() const
{
    return QStringList{kPlainText} + RtfFormats();
}

bool PaneMimeData::hasFormat(const QString &mimeType) const
{
    // Asking the same list that formats() reports keeps the two answers from drifting apart.
    return formats().contains(mimeType);
}

QVariant PaneMimeData::retrieveData(const QString &mimeType, QMetaType) const
{
    const Document copied(fragment_);
    if (mimeType == kPlainText)
        return QString::fromStdU16String(copied.Text());
    if (RtfFormats().contains(mimeType))
        return QByteArray::fromStdString(rtf::WriteRtf(copied));
    // An unlisted type gets an invalid QVariant, Qt's way of saying no data.
    return {};
}

} // namespace pane
