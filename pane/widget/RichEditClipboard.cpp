// The pane's clipboards: copy, cut and paste, and X11's primary selection.
#include "pane/widget/RichEdit.h"

#include "base/LineEnds.h"
#include "pane/rtf/RtfReader.h"
#include "pane/view/ClipboardData.h"
#include "platform/LongWork.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

void TRichEdit::Copy(QClipboard::Mode mode)
{
    const pane::store::Selection selected = Selection();
    if (selected.Empty())
        return;
    // Another program's request for a long selection waits as long work does.
    const auto longWait = [window = QPointer<QWidget>(window())](const std::function<void()> &wait) {
        if (window)
            RunLongWork(window, [&](WorkProgress &) { wait(); });
        else
            wait();
    };
    QGuiApplication::clipboard()->setMimeData(
        new pane::view::ClipboardData(Document().Copy(selected.Start(), selected.End()), longWait), mode);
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

bool TRichEdit::CanPaste() const
{
    // Text (our own copy offers it too) or RTF.
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
    if (!offered)
        return false;
    const QStringList &rtf = pane::view::ClipboardData::RtfFormats();
    return offered->hasText()
        || std::any_of(rtf.begin(), rtf.end(), [&](const QString &format) { return offered->hasFormat(format); });
}

void TRichEdit::Paste(QClipboard::Mode mode)
{
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData(mode);
    if (!offered)
        return;
    // Our own copy comes back with its formatting as it is; other programs' RTF through our
    // reader; anything else as plain text. What grows with the pasted text is done on a worker.
    if (const auto *ours = dynamic_cast<const pane::view::ClipboardData *>(offered)) {
        pane_.ReplaceSelection(ours->Copied());
        return;
    }
    for (const QString &format : pane::view::ClipboardData::RtfFormats()) {
        if (!offered->hasFormat(format))
            continue;
        const QByteArray bytes = offered->data(format);
        std::optional<pane::store::Fragment> pasted;
        RunLongWork(window(), [&](WorkProgress &) {
            const std::string_view rtf(bytes.constData(), std::size_t(bytes.size()));
            if (std::optional<pane::store::Document> read = pane::rtf::ReadRtf(rtf))
                pasted = read->Copy(0, read->Length());
        });
        if (pasted) {
            pane_.ReplaceSelection(*pasted);
            return;
        }
    }
    if (!offered->hasText())
        return;
    const std::u16string text = offered->text().toStdU16String();
    const pane::store::FormatId format = pane_.FormatForTyping();
    const pane::store::FormatId breakFormat = pane_.FormatForBreak(format);
    pane::store::Fragment pasted;
    // Line ends pasted become paragraph breaks, as in the pane's own text, in the format of the
    // paragraph they split.
    RunLongWork(window(), [&](WorkProgress &) {
        pasted = Document().FragmentOf(base::WithLineFeeds(text), format, breakFormat);
    });
    pane_.ReplaceSelection(pasted);
}
