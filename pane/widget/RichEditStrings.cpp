#include "pane/widget/RichEdit.h"

#include "pane/rtf/RtfReader.h"
#include "pane/rtf/RtfWriter.h"
#include "platform/files/ResultsFile.h"

#include <QIODevice>

#include <new>
#include <stdexcept>

namespace {

// A file that reads but whose content cannot be held is a load that failed. The file's bytes
// are let go as soon as the document is built from them.
pane::store::Document ReadContent(const QString &fileName)
{
    try {
        return pane::rtf::ReadRichText(ReadResultsFile(fileName).View());
    } catch (const std::bad_alloc &) {
        throw LoadError();
    } catch (const std::length_error &) {
        throw LoadError();
    }
}

} // namespace

void TRichEditStrings::LoadFromFile(const QString &fileName)
{
    // The whole file is read before the pane changes, so a failed load leaves it as it was.
    owner_.SetDocument(ReadContent(fileName));
}

void TRichEditStrings::SaveToFile(const QString &fileName)
{
    // The RTF goes to the file a piece at a time: a long list is never held twice.
    WriteResultsFile(fileName, [&](QIODevice &file) {
        return pane::rtf::WriteRtf(owner_.Document(), [&file](std::string_view piece) {
            return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size());
        });
    });
}
