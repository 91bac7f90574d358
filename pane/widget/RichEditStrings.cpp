#include "pane/widget/RichEditStrings.h"

#include "pane/widget/RichEdit.h"

#include "base/KeptBytesRecognizer.h"
#include "base/MemoryLeft.h"
#include "pane/formats/FileFormat.h"
#include "platform/files/ResultsFile.h"
#include "platform/LongWork.h"

#include <QIODevice>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// A file longer than this shows its start while the rest is read, from this many of its first
// bytes; the start shows only when it has text enough to fill any screen, so that the few
// characters at its cut, which the rest of the file may change, never show.
constexpr std::size_t kStartShownPast = std::size_t(4) << 20;
constexpr pane::Position kFillsAnyScreen = pane::Position(1) << 18;

// A file that reads but whose content cannot be held is a load that failed; memory refused
// before it was taken is said as such. The file is read from its mapping; where the mapping is
// kept, the document refers to its long runs of text rather than copy them. A big file's start
// goes to `showStart` first.
pane::store::Document ReadContent(const QString &fileName, const base::TextRecognizer *recognizer,
                                  const std::function<void(pane::store::Document &&)> &showStart)
{
    try {
        pane::store::Document content;
        ReadResultsFile(fileName, [&](std::string_view bytes, const std::shared_ptr<const base::KeptBytes> &kept) {
            content = pane::store::Document();   // what a changed file's earlier reading made
            if (bytes.size() > kStartShownPast) {
                if (std::optional<pane::store::Document> start
                    = pane::formats::ReadFileStart(bytes, kStartShownPast, kFillsAnyScreen))
                    showStart(std::move(*start));
            }
            if (!kept) {
                content = pane::formats::ReadFile(bytes, recognizer);
                return;
            }
            const base::KeptBytesRecognizer referring(recognizer, kept);
            content = pane::formats::ReadFile(bytes, &referring);
        });
        return content;
    } catch (const base::MemoryRefused &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw LoadError();
    } catch (const std::length_error &) {
        throw LoadError();
    }
}

} // namespace

void TRichEditStrings::LoadFromFile(const QString &fileName)
{
    // The whole file is read before the pane changes, so a failed load leaves it as it was; a
    // big file's start shows meanwhile, over the content, until the load ends either way.
    struct StartShown {
        TRichEdit &pane;
        ~StartShown() { pane.EndLoadingStart(); }
    } const startShown{owner_};
    pane::store::Document loaded;
    RunLongWork(owner_.window(), [&](WorkProgress &progress) {
        loaded = ReadContent(fileName, recognizer_, [&](pane::store::Document &&start) {
            progress.ShowMeanwhile([this, start = std::make_shared<pane::store::Document>(std::move(start))] {
                owner_.ShowLoadingStart(std::move(*start));
            });
        });
    });
    owner_.SetDocument(std::move(loaded));
}

void TRichEditStrings::SaveToFile(const QString &fileName)
{
    // A copy that shares the pane's chunks, so that what the worker writes stays as it was
    // whatever happens to the pane meanwhile.
    const pane::store::Document saved(owner_.Document().Copy(0, owner_.Document().Length()));
    const pane::rtf::PaneFont paneFont = owner_.RtfFont();
    RunLongWork(owner_.window(), [&](WorkProgress &progress) {
        // The file goes to disk a piece at a time: a long list is never held twice.
        double written = 0;
        const double length = double(std::max<pane::Position>(saved.Length(), 1));
        WriteResultsFile(fileName, [&](QIODevice &file) {
            return pane::formats::Write(pane::formats::kSavedFormat, saved, [&](std::string_view piece) {
                written += double(piece.size());
                progress.Set(std::min(written / length, 1.0));
                return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
            }, paneFont) && saved.Intact();   // text lost from where it was kept is not the user's
        });
    });
}
