#include "pane/view/ClipboardData.h"

#include "base/Utf16.h"
#include "base/Windows1252.h"
#include "pane/rtf/RtfWriter.h"

#include <new>

namespace pane::view {
namespace {

const QString kPlainText = QStringLiteral("text/plain");

// Below this a selection is written at once, without a worker.
constexpr Position kLongSelection = Position(1) << 20;

void AppendUtf8(char32_t character, QByteArray &out)
{
    if (character < 0x80) {
        out.append(char(character));
    } else if (character < 0x800) {
        out.append(char(0xC0 | (character >> 6)));
        out.append(char(0x80 | (character & 0x3F)));
    } else if (character < 0x10000) {
        out.append(char(0xE0 | (character >> 12)));
        out.append(char(0x80 | ((character >> 6) & 0x3F)));
        out.append(char(0x80 | (character & 0x3F)));
    } else {
        out.append(char(0xF0 | (character >> 18)));
        out.append(char(0x80 | ((character >> 12) & 0x3F)));
        out.append(char(0x80 | ((character >> 6) & 0x3F)));
        out.append(char(0x80 | (character & 0x3F)));
    }
}

// The text as UTF-8, a span at a time; ASCII, all of a list, goes across as it is.
QByteArray Utf8Of(const store::Document &document)
{
    QByteArray out;
    out.reserve(qsizetype(document.Length()));
    document.ForEachSpanAhead(0, document.Length(), [&](Position, const store::TextSpan &span) {
        for (std::uint32_t i = 0; i < span.length; ++i) {
            if (span.narrow) {
                const auto byte = static_cast<unsigned char>(span.narrow[i]);
                if (byte < 0x80)
                    out.append(char(byte));
                else
                    AppendUtf8(base::DecodeWindows1252(byte), out);
            } else if (base::IsHighSurrogate(span.wide[i]) && i + 1 < span.length && base::IsLowSurrogate(span.wide[i + 1])) {
                AppendUtf8(base::CodePointOf(span.wide[i], span.wide[i + 1]), out);
                ++i;
            } else {
                AppendUtf8(base::IsSurrogate(span.wide[i]) ? 0xFFFD : span.wide[i], out);
            }
        }
    });
    return out;
}

} // namespace

ClipboardData::ClipboardData(store::Fragment fragment, rtf::PaneFont paneFont, LongWait longWait)
    : shared_(std::make_shared<Shared>(Shared{std::move(fragment), std::move(paneFont), std::move(longWait), {}}))
{
}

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

QByteArray ClipboardData::Write(const Shared &shared, Format format)
{
    const store::Document copied(shared.fragment);
    if (format == kPlain)
        return Utf8Of(copied);
    QByteArray rtf;
    rtf::WriteRtf(copied, [&](std::string_view piece) {
        rtf.append(piece.data(), qsizetype(piece.size()));
        return true;
    }, shared.paneFont);
    return rtf;
}

QByteArray ClipboardData::Written(const std::shared_ptr<Shared> &shared, Format format)
{
    std::shared_future<QByteArray> written = shared->written[format];
    if (!written.valid()) {
        if (shared->fragment.Length() < kLongSelection) {
            std::promise<QByteArray> now;
            now.set_value(Write(*shared, format));
            written = now.get_future().share();
        } else {
            written = std::async(std::launch::async, [shared, format] { return Write(*shared, format); }).share();
        }
        shared->written[format] = written;
    }
    // A request that comes while the window waits for this one waits for the same writing.
    if (written.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        shared->longWait([&] { written.wait(); });
    return written.get();
}

QVariant ClipboardData::retrieveData(const QString &mimeType, QMetaType) const
{
    // Called from Qt's own frames: a text that cannot be held is no text, not an exception.
    const std::shared_ptr<Shared> shared = shared_;
    try {
        if (mimeType == kPlainText)
            return Written(shared, kPlain);
        if (RtfFormats().contains(mimeType))
            return Written(shared, kRtf);
    } catch (const std::bad_alloc &) {
        shared->written = {};
    }
    return {};
}

} // namespace pane::view
