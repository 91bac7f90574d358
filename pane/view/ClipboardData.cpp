#include "pane/view/ClipboardData.h"

#include "base/MemoryLeft.h"
#include "base/SpilledBytes.h"
#include "base/Threads.h"
#include "pane/rtf/RtfWriter.h"
#include "pane/rtf/Utf8Writer.h"

#include <new>
#include <system_error>

namespace pane::view {
namespace {

const QString kPlainText = QStringLiteral("text/plain");

// Below this a selection is written at once, without a worker.
constexpr Position kLongSelection = Position(1) << 20;

// Text kept elsewhere that was lost since the copy: no format of it is given.
struct NotTheCopiedText {};

} // namespace

void ClipboardData::Refuse(Shared &shared, Format format)
{
    shared.writing[format] = {};
    if (shared.refused)
        shared.refused();
}

ClipboardData::ClipboardData(store::Fragment fragment, rtf::PaneFont paneFont, LongWait longWait, Refused refused)
    : shared_(std::make_shared<Shared>(std::move(fragment), std::move(paneFont), std::move(longWait), std::move(refused)))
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

ClipboardData::Written ClipboardData::Write(const store::Fragment &fragment, const rtf::PaneFont &paneFont, Format format)
{
    const store::Document copied(fragment);
    // The text's length is the plain text's, or near enough to start with.
    auto bytes = std::make_shared<base::SpilledBytes>(std::uint64_t(copied.Length()));
    const rtf::RtfSink sink = [&](std::string_view piece) {
        bytes->Append(piece);
        return true;
    };
    if (format == kPlain)
        rtf::WriteUtf8(copied, sink);
    else
        rtf::WriteRtf(copied, sink, paneFont);
    if (!fragment.Intact())
        throw NotTheCopiedText();
    const std::string_view text = bytes->Finish();
    return {std::move(bytes), text};
}

QByteArray ClipboardData::Lent(const std::shared_ptr<Shared> &shared, Format format)
{
    if (shared->lent[format])
        return shared->lent[format]->Array();
    std::shared_future<Written> writing = shared->writing[format];
    if (!writing.valid()) {
        // The worker gets the fragment, not what holds the writing: that would hold itself.
        if (shared->fragment.Length() < kLongSelection) {
            std::promise<Written> now;
            now.set_value(Write(shared->fragment, shared->paneFont, format));
            writing = now.get_future().share();
        } else {
            writing = base::MadeAside(
                [fragment = shared->fragment, paneFont = shared->paneFont, format] { return Write(fragment, paneFont, format); });
        }
        shared->writing[format] = writing;
    }
    // A request that comes while the window waits for this one waits for the same writing.
    if (writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        shared->longWait([&] { writing.wait(); });
    const Written written = writing.get();
    if (!shared->lent[format])
        shared->lent[format].emplace(written.text, written.bytes);
    return shared->lent[format]->Array();
}

QVariant ClipboardData::retrieveData(const QString &mimeType, QMetaType) const
{
    // Called from Qt's own frames: a text that cannot be made is no text, not an exception.
    const std::shared_ptr<Shared> shared = shared_;
    const Format format = mimeType == kPlainText ? kPlain : kRtf;
    if (mimeType != kPlainText && !RtfFormats().contains(mimeType))
        return {};
    try {
        return Lent(shared, format);
    } catch (const std::bad_alloc &) {
        Refuse(*shared, format);
    } catch (const std::system_error &) {
        Refuse(*shared, format);   // no room for the thread that would write it
    } catch (const NotTheCopiedText &) {
        shared->writing[format] = {};
    }
    return {};
}

} // namespace pane::view
