// X11's incremental transfer (ICCCM 2.7.2) of a long copy's UTF8_STRING, done here rather than
// by Qt, which sends from one array holding the whole text: the reader is told the transfer
// is incremental, and each time it has taken a piece (it deletes the property), the next one
// is written to the property from where TextPieces made it. Every other request, and a short
// copy, stays Qt's. Without X11 (Wayland, offscreen) nothing is done.
#include "pane/widget/LongCopies.h"

#include "base/FreedMemory.h"
#include "base/MemoryLeft.h"
#include "pane/formats/ClipboardFormats.h"
#include "pane/view/ClipboardData.h"
#include "pane/view/TextPieces.h"
#include "platform/HandlerCall.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// Shorter copies are Qt's to serve: one buffer of them costs little.
constexpr pane::Position kLongCopy = pane::Position(1) << 20;
// A reader that takes no piece for this long has gone: its transfer is dropped, as Qt does.
constexpr int kReaderGoneMs = 5000;

xcb_atom_t Atom(xcb_connection_t *connection, std::string_view name)
{
    xcb_intern_atom_reply_t *const reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, std::uint16_t(name.size()), name.data()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class LongCopyServer : public QObject, public QAbstractNativeEventFilter {
public:
    LongCopyServer(QCoreApplication *application, xcb_connection_t *connection)
        : QObject(application), connection_(connection), clipboard_(Atom(connection, "CLIPBOARD")),
          served_(Atom(connection, pane::formats::kServedInPiecesTarget)), incremental_(Atom(connection, "INCR"))
    {
        // The most bytes one request may carry, less the request's own header.
        const std::uint64_t most = std::uint64_t(xcb_get_maximum_request_length(connection)) * 4;
        pieceMost_ = std::size_t(std::min<std::uint64_t>(most, std::uint64_t(16) << 20) - sizeof(xcb_change_property_request_t));
        application->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            return Start(*reinterpret_cast<const xcb_selection_request_event_t *>(event));
        case XCB_PROPERTY_NOTIFY:
            return Continue(*reinterpret_cast<const xcb_property_notify_event_t *>(event));
        default:
            return false;
        }
    }

private:
    using Key = std::pair<xcb_window_t, xcb_atom_t>;
    struct Transfer {
        std::unique_ptr<pane::view::TextPieces> pieces;
        std::string_view left;   // of the piece being sent
        std::unique_ptr<QTimer> readerGone;
    };

    // A request for the plain text of our own long copy starts a transfer.
    bool Start(const xcb_selection_request_event_t &request)
    {
        if (request.target != served_ || (request.selection != clipboard_ && request.selection != XCB_ATOM_PRIMARY))
            return false;
        const QClipboard::Mode mode = request.selection == clipboard_ ? QClipboard::Clipboard : QClipboard::Selection;
        const auto *copied = dynamic_cast<const pane::view::ClipboardData *>(QGuiApplication::clipboard()->mimeData(mode));
        if (copied == nullptr || copied->Copied().Length() < kLongCopy)
            return false;
        // An obsolete reader names no property: the target is its name then.
        const xcb_atom_t property = request.property != xcb_atom_t(XCB_ATOM_NONE) ? request.property : request.target;
        const Key key{request.requestor, property};
        if (transfers_.count(key) != 0)
            return false;
        Transfer transfer;
        try {
            transfer.pieces = std::make_unique<pane::view::TextPieces>(copied->Copied(), pane::formats::kServedInPieces);
        } catch (const std::system_error &) {
            return false;   // no thread for it: Qt serves it as it can
        }
        transfer.readerGone = std::make_unique<QTimer>();
        transfer.readerGone->setSingleShot(true);
        // Ended once the timer's signal is over: ending deletes the timer.
        QObject::connect(transfer.readerGone.get(), &QTimer::timeout, this, [this, key] {
            QMetaObject::invokeMethod(this, [this, key] { End(key); }, Qt::QueuedConnection);
        });
        transfer.readerGone->start(kReaderGoneMs);
        transfers_.emplace(key, std::move(transfer));
        // The reader deletes the property to take each piece: those deletions are heard here.
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK, &events);
        // ICCCM: the property says INCR, its value no more than the text's length in bytes.
        const auto atLeast = std::uint32_t(std::min<pane::Position>(copied->Copied().Length(), UINT32_MAX));
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, incremental_, 32, 1, &atLeast);
        Notify(request, property);
        return true;
    }

    void Notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
    {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        // xcb_send_event sends 32 bytes from the event it is given: the notification's own.
        char sent[32] = {};
        std::memcpy(sent, &notify, sizeof notify);
        xcb_send_event(connection_, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, sent);
        xcb_flush(connection_);
    }

    // The reader took the last piece: the next, or the end.
    bool Continue(const xcb_property_notify_event_t &event)
    {
        const auto found = transfers_.find({event.window, event.atom});
        if (found == transfers_.end())
            return false;
        if (event.state != XCB_PROPERTY_DELETE)
            return true;   // our own writing of it
        Transfer &transfer = found->second;
        transfer.readerGone->start(kReaderGoneMs);
        try {
            if (transfer.left.empty())
                transfer.left = transfer.pieces->Next();
        } catch (const std::bad_alloc &) {
            // No room to make the rest: the reader is never told the text ended, so it cannot take
            // a part for the whole; the user is told why, once the event is handled.
            End(found->first);
            QTimer::singleShot(0, this, [] { CallHandler([] { throw base::MemoryRefused(); }); });
            return true;
        } catch (...) {
            End(found->first);   // no end either: nothing lost passes for the whole
            return true;
        }
        if (transfer.left.empty()) {
            // A text lost in part meanwhile gets no end either.
            if (transfer.pieces->Whole())
                xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, event.window, event.atom, served_, 8, 0, nullptr);
            End(found->first);
            return true;
        }
        const std::size_t length = std::min(transfer.left.size(), pieceMost_);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, event.window, event.atom, served_, 8,
                            std::uint32_t(length), transfer.left.data());
        // Written out before the piece may be made over.
        xcb_flush(connection_);
        transfer.left.remove_prefix(length);
        return true;
    }

    void End(const Key &key)
    {
        const auto found = transfers_.find(key);
        if (found == transfers_.end())
            return;
        const std::uint32_t events = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection_, key.first, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
        transfers_.erase(found);
        base::GiveFreedMemoryBack();   // the pieces made for the reader
    }

    xcb_connection_t *connection_;
    xcb_atom_t clipboard_;
    xcb_atom_t served_;   // the target served in pieces
    xcb_atom_t incremental_;
    std::size_t pieceMost_ = 0;
    std::map<Key, Transfer> transfers_;
};

} // namespace

void ServeLongCopiesInPieces()
{
    static QPointer<LongCopyServer> server;
    QGuiApplication *const application = qGuiApp;
    if (server || application == nullptr)
        return;
    // Only Qt's X11 platform serves the clipboard over that connection (offscreen may have one too).
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && x11->connection() != nullptr && application->platformName() == QLatin1String("xcb"))
        server = new LongCopyServer(application, x11->connection());
}
