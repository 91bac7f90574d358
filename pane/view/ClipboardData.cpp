#include "pane/view/ClipboardData.h"

#include "base/MemoryLeft.h"
#include "base/SpilledBytes.h"
#include "base/Threads.h"
#include "pane/formats/ClipboardFormats.h"

#include <new>
#include <system_error>

namespace pane::view {
namespace {

// Below this a selection is written at once, without a worker.
constexpr Position kLongSelection = Position(1) << 20;

// Text kept elsewhere that was lost since the copy: no format of it is given.
struct NotTheCopiedText {};

} // namespace

void ClipboardData::Refuse(Shared &shared, formats::Format format)
{
    shared.writing[std::size_t(format)] = {};
    if (shared.refused)
        shared.refused();
}

ClipboardData::ClipboardData(store::Fragment fragment, rtf::PaneFont paneFont, LongWait longWait, Refused refused)
    : shared_(std::make_shared<Shared>(std::move(fragment), std::move(paneFont), std::move(longWait), std::move(refused)))
{
}

QStringList ClipboardData::formats() const
{
    QStringList mimeTypes;
    for (const formats::ClipboardFormat &offered : formats::Offered())
        mimeTypes.append(QString::fromLatin1(offered.mimeType));
    return mimeTypes;
}

bool ClipboardData::hasFormat(const QString &mimeType) const
{
    return formats::OfferedFormatOf(mimeType.toStdString()).has_value();
}

ClipboardData::Written ClipboardData::Write(const store::Fragment &fragment, const rtf::PaneFont &paneFont,
                                           formats::Format format)
{
    const store::Document copied(fragment);
    // The text's length is the plain text's, or near enough to start with.
    auto bytes = std::make_shared<base::SpilledBytes>(std::uint64_t(copied.Length()));
    formats::Write(format, copied, [&](std::string_view piece) {
        bytes->Append(piece);
        return true;
    }, paneFont);
    if (!fragment.Intact())
        throw NotTheCopiedText();
    const std::string_view text = bytes->Finish();
    return {std::move(bytes), text};
}

QByteArray ClipboardData::Lent(const std::shared_ptr<Shared> &shared, formats::Format format)
{
    std::optional<BorrowedBytes> &lent = shared->lent[std::size_t(format)];
    if (lent)
        return lent->Array();
    std::shared_future<Written> writing = shared->writing[std::size_t(format)];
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
        shared->writing[std::size_t(format)] = writing;
    }
    // A request that comes while the window waits for this one waits for the same writing.
    if (writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        shared->longWait([&] { writing.wait(); });
    const Written written = writing.get();
    if (!lent)
        lent.emplace(written.text, written.bytes);
    return lent->Array();
}

QVariant ClipboardData::retrieveData(const QString &mimeType, QMetaType) const
{
    // Called from Qt's own frames: a text that cannot be made is no text, not an exception.
    const std::shared_ptr<Shared> shared = shared_;
    const std::optional<formats::Format> format = formats::OfferedFormatOf(mimeType.toStdString());
    if (!format)
        return {};
    try {
        return Lent(shared, *format);
    } catch (const std::bad_alloc &) {
        Refuse(*shared, *format);
    } catch (const std::system_error &) {
        Refuse(*shared, *format);   // no room for the thread that would write it
    } catch (const NotTheCopiedText &) {
        shared->writing[std::size_t(*format)] = {};
    }
    return {};
}

} // namespace pane::view
