#pragma once

#include "pane/rtf/RtfWriter.h"
#include "pane/store/Document.h"

#include <QByteArray>
#include <QMimeData>

#include <array>
#include <functional>
#include <future>
#include <memory>

namespace pane::view {

// What the pane puts on the clipboard: the copied fragment itself, shared with the document,
// given as plain text (UTF-8) or as our RTF only when another program asks for it, so that
// copying a whole list costs nothing until it is pasted somewhere. Asked for, a format is
// written straight from the fragment's pieces on a worker, while the window waits as for any
// long work, and kept for the next request: a clipboard manager that reads the top list over
// and over costs one writing of it. It goes with the selection it was made for.
class ClipboardData : public QMimeData {
public:
    // Waits for `wait` to return, as long work waits: the window painting, its input held.
    using LongWait = std::function<void(const std::function<void()> &wait)>;

    // `paneFont`: the font the RTF names for text whose format names none.
    ClipboardData(store::Fragment fragment, rtf::PaneFont paneFont, LongWait longWait);

    const store::Fragment &Copied() const { return shared_->fragment; }

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

    // The formats that other programs offer RTF under.
    static const QStringList &RtfFormats();

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    enum Format { kPlain, kRtf, kFormats };
    // What a writing needs, shared with it: the clipboard may let this object go while the
    // window waits (another program took the selection meanwhile).
    struct Shared {
        store::Fragment fragment;
        rtf::PaneFont paneFont;
        LongWait longWait;
        std::array<std::shared_future<QByteArray>, kFormats> written;
    };
    static QByteArray Written(const std::shared_ptr<Shared> &shared, Format format);
    static QByteArray Write(const Shared &shared, Format format);

    std::shared_ptr<Shared> shared_;
};

} // namespace pane::view
