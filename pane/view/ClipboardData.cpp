#include "pane/view/ClipboardData.h"

#include "base/ByteScan.h"
#include "base/Utf16.h"
#include "base/Windows1252.h"
#include "pane/rtf/RtfWriter.h"

#include <array>
#include <new>
#include <string_view>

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

constexpr std::array<bool, 256> kBeyondAscii = [] {
    std::array<bool, 256> beyond{};
    for (int byte = 0x80; byte < 256; ++byte)
        beyond[std::size_t(byte)] = true;
    return beyond;
}();

// The first byte at or after `from` past ASCII, sixteen bytes a step.
std::size_t NextBeyondAscii(std::string_view bytes, std::size_t from)
{
#if defined(__SSE2__)
    return base::FirstStop(bytes, from, kBeyondAscii, [](__m128i block) { return _mm_movemask_epi8(block); });
#else
    return base::FirstStop(bytes, from, kBeyondAscii, [](auto) { return 0; });
#endif
}

// Windows-1252 bytes as UTF-8: ASCII, all of a list, goes across as it is, a run at a time.
void AppendNarrowAsUtf8(std::string_view bytes, QByteArray &out)
{
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t beyond = NextBeyondAscii(bytes, at);
        out.append(bytes.data() + at, qsizetype(beyond - at));
        if (beyond == bytes.size())
            break;
        AppendUtf8(base::DecodeWindows1252(static_cast<unsigned char>(bytes[beyond])), out);
        at = beyond + 1;
    }
}

// The text as UTF-8, a span at a time.
QByteArray Utf8Of(const store::Document &document)
{
    QByteArray out;
    out.reserve(qsizetype(document.Length()));
    document.ForEachSpanAhead(0, document.Length(), [&](Position, const store::TextSpan &span) {
        if (span.narrow) {
            AppendNarrowAsUtf8(std::string_view(span.narrow, span.length), out);
            return;
        }
        for (std::uint32_t i = 0; i < span.length; ++i) {
            if (base::IsHighSurrogate(span.wide[i]) && i + 1 < span.length && base::IsLowSurrogate(span.wide[i + 1])) {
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
