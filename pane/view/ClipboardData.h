#pragma once

#include "pane/formats/Format.h"
#include "pane/rtf/RtfWriter.h"
#include "pane/store/Document.h"
#include "pane/view/BorrowedBytes.h"

#include <QMimeData>

#include <array>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>

namespace base {
class SpilledBytes;
}

namespace pane::view {

// What the pane puts on the clipboard: the copied fragment itself, shared with the document,
// written in a format it is offered in (formats::Offered: plain text as UTF-8, or our RTF) only
// when another program asks for it, so that copying a whole list costs nothing until it is
// pasted somewhere. Asked for, a format is written straight from the fragment's pieces on a
// worker, while the window waits as for any long work, into an unnamed file on disk that is
// then lent to the window system as it is, and kept for the next request: a clipboard manager
// that reads the top list over and over costs one writing of it, and none of the program's
// memory. Where neither disk nor memory has room, the program says so and gives nothing. It
// goes with the selection it was made for. (On X11, a long copy's plain text is not asked of
// it: pane/widget serves it in pieces, TextPieces.)
class ClipboardData : public QMimeData {
public:
    // Waits for `wait` to return, as long work waits: the window painting, its input held.
    using LongWait = std::function<void(const std::function<void()> &wait)>;
    // Tells the user that a format could not be made for want of room.
    using Refused = std::function<void()>;

    // `paneFont`: the font the RTF names for text whose format names none.
    ClipboardData(store::Fragment fragment, rtf::PaneFont paneFont, LongWait longWait, Refused refused = {});

    const store::Fragment &Copied() const { return shared_->fragment; }

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    // A format's bytes, once written.
    struct Written {
        std::shared_ptr<const base::SpilledBytes> bytes;
        std::string_view text;
    };
    // What a writing needs, shared with the requests that wait for it: the clipboard may let
    // this object go while the window waits (another program took the selection meanwhile).
    struct Shared {
        Shared(store::Fragment copied, rtf::PaneFont font, LongWait waiting, Refused refusing)
            : fragment(std::move(copied)), paneFont(std::move(font)), longWait(std::move(waiting)),
              refused(std::move(refusing))
        {
        }
        store::Fragment fragment;
        rtf::PaneFont paneFont;
        LongWait longWait;
        Refused refused;
        std::array<std::shared_future<Written>, formats::kFormatCount> writing;
        std::array<std::optional<BorrowedBytes>, formats::kFormatCount> lent;   // on the window's thread
    };
    static QByteArray Lent(const std::shared_ptr<Shared> &shared, formats::Format format);
    static void Refuse(Shared &shared, formats::Format format);
    static Written Write(const store::Fragment &fragment, const rtf::PaneFont &paneFont, formats::Format format);

    std::shared_ptr<Shared> shared_;
};

} // namespace pane::view
