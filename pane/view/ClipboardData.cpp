#include "pane/view/ClipboardData.h"

#include "pane/rtf/RtfWriter.h"

namespace pane::view {
namespace {
const QString kPlainText = QStringLiteral("text/plain");
}

ClipboardData::ClipboardData(store::Fragment fragment) : fragment_(std::move(fragment)) {}

const QStringList &ClipboardData::RtfFormats()
{
    static const QStringList formats{QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
    return formats;
}

QStringList ClipboardData::formats() const
{
    return QStringList{kPlainText} + RtfFormats();
}

bool ClipboardData::hasFormat(const QString &mimeType) const
{
    return formats().contains(mimeType);
}

QVariant ClipboardData::retrieveData(const QString &mimeType, QMetaType) const
{
    const store::Document copied(fragment_);
    if (mimeType == kPlainText)
        return QString::fromStdU16String(copied.Text());
    if (RtfFormats().contains(mimeType))
        return QByteArray::fromStdString(rtf::WriteRtf(copied));
    return {};
}

} // namespace pane::view
