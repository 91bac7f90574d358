// The pane's clipboards: copy, cut and paste, and X11's primary selection.
#include "pane/widget/RichEdit.h"

#include "base/LineEnds.h"
#include "base/MemoryLeft.h"
#include "pane/rtf/RtfReader.h"
#include "pane/view/ClipboardData.h"
#include "pane/widget/LongCopies.h"
#include "platform/HandlerCall.h"
#include "platform/LongWork.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <algorithm>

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

bool TRichEdit::Takes(const QMimeData *offered)
{
    // Text (our own copy offers it too) or RTF.
    if (!offered)
        return false;
    const QStringList &rtf = pane::view::ClipboardData::RtfFormats();
    return offered->hasText()
        || std::any_of(rtf.begin(), rtf.end(), [&](const QString &format) { return offered->hasFormat(format); });
}

bool TRichEdit::CanPaste() const
{
    return Takes(QGuiApplication::clipboard()->mimeData());
}

std::optional<pane::store::Fragment> TRichEdit::FragmentOf(const QMimeData *offered)
{
    if (!offered)
        return std::nullopt;
    // Our own copy comes back with its formatting as it is; other programs' RTF through our
    // reader; anything else as plain text. What grows with the text is done on a worker.
    if (const auto *ours = dynamic_cast<const pane::view::ClipboardData *>(offered))
        return ours->Copied();
    for (const QString &format : pane::view::ClipboardData::RtfFormats()) {
        if (!offered->hasFormat(format))
            continue;
        const QByteArray bytes = offered->data(format);
        std::optional<pane::store::Fragment> read;
        RunLongWork(window(), [&](WorkProgress &) {
            const std::string_view rtf(bytes.constData(), std::size_t(bytes.size()));
            if (std::optional<pane::store::Document> document = pane::rtf::ReadRtf(rtf))
                read = document->Copy(0, document->Length());
        });
        if (read)
            return read;
    }
    if (!offered->hasText())
        return std::nullopt;
    const std::u16string text = offered->text().toStdU16String();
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
