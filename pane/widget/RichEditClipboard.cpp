// The pane's clipboards: copy, cut and paste, and X11's primary selection.
#include "pane/widget/RichEdit.h"

#include "base/LineEnds.h"
#include "base/MemoryLeft.h"
#include "pane/formats/ClipboardFormats.h"
#include "pane/view/ClipboardData.h"
#include "pane/widget/LongCopies.h"
#include "platform/HandlerCall.h"
#include "platform/LongWork.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <span>

QMimeData *TRichEdit::CopiedSelection()
{
    const pane::store::Selection selected = Selection();
    ServeLongCopiesInPieces();
    // Another program's request for a long selection waits as long work does.
    const auto longWait = [window = QPointer<QWidget>(window())](const std::function<void()> &wait) {
        if (window)
            RunLongWork(window, [&](WorkProgress &) { wait(); });
        else
            wait();
    };
    // Said once the request is over, outside the clipboard's own handling of it.
    const auto refused = [window = QPointer<QWidget>(window())] {
        QTimer::singleShot(0, window, [] { CallHandler([] { throw base::MemoryRefused(); }); });
    };
    return new pane::view::ClipboardData(Document().Copy(selected.Start(), selected.End()), RtfFont(), longWait, refused);
}

void TRichEdit::Copy(QClipboard::Mode mode)
{
    if (Selection().Empty())
        return;
    QGuiApplication::clipboard()->setMimeData(CopiedSelection(), mode);
}

void TRichEdit::ShareSelection()
{
    if (QGuiApplication::clipboard()->supportsSelection())
        Copy(QClipboard::Selection);
}

void TRichEdit::SelectAll()
{
    pane_.Select({0, Document().Length()}, false);
    ShareSelection();
}

void TRichEdit::Cut()
{
    if (Selection().Empty())
        return;
    Copy();
    pane_.DeleteSelectionOr(Selection().caret, Selection().caret);
}

namespace {

// Whether another program's data has `pasted`: text as Qt tells it (our own copy offers it too).
bool Has(const QMimeData &offered, const pane::formats::ClipboardFormat &pasted)
{
    if (pasted.format == pane::formats::kPastedText)
        return offered.hasText();
    return offered.hasFormat(QString::fromLatin1(pasted.mimeType));
}

} // namespace

bool TRichEdit::Takes(const QMimeData *offered)
{
    const std::span<const pane::formats::ClipboardFormat> order = pane::formats::PasteOrder();
    return offered
        && std::any_of(order.begin(), order.end(), [&](const pane::formats::ClipboardFormat &pasted) { return Has(*offered, pasted); });
}

bool TRichEdit::CanPaste() const
{
    return Takes(QGuiApplication::clipboard()->mimeData());
}

std::optional<pane::store::Fragment> TRichEdit::FragmentOf(const QMimeData *offered)
{
    if (!offered)
        return std::nullopt;
    // Our own copy comes back with its formatting as it is; other programs' data in the first
    // format of the paste's order that it has and that reads. What grows with the text is done
    // on a worker.
    if (const auto *ours = dynamic_cast<const pane::view::ClipboardData *>(offered))
        return ours->Copied();
    for (const pane::formats::ClipboardFormat &pasted : pane::formats::PasteOrder()) {
        if (!Has(*offered, pasted))
            continue;
        if (pasted.format == pane::formats::kPastedText)
            return Typed(offered->text());
        const QByteArray bytes = offered->data(QString::fromLatin1(pasted.mimeType));
        std::optional<pane::store::Fragment> read;
        RunLongWork(window(), [&](WorkProgress &) {
            const std::string_view given(bytes.constData(), std::size_t(bytes.size()));
            if (std::optional<pane::store::Document> document = pane::formats::Read(pasted.format, given))
                read = document->Copy(0, document->Length());
        });
        if (read)
            return read;
    }
    return std::nullopt;
}

pane::store::Fragment TRichEdit::Typed(const QString &pasted)
{
    const std::u16string text = pasted.toStdU16String();
    const pane::store::FormatId format = pane_.FormatForTyping();
    const pane::store::FormatId breakFormat = pane_.FormatForBreak(format);
    pane::store::Fragment typed;
    // Line ends become paragraph breaks, as in the pane's own text, in the format of the
    // paragraph they split.
    RunLongWork(window(), [&](WorkProgress &) {
        typed = Document().FragmentOf(base::WithLineFeeds(text), format, breakFormat);
    });
    return typed;
}

void TRichEdit::Paste(QClipboard::Mode mode)
{
    if (const std::optional<pane::store::Fragment> pasted = FragmentOf(QGuiApplication::clipboard()->mimeData(mode)))
        pane_.ReplaceSelection(*pasted);
}
