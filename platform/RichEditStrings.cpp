#include "RichEdit.h"

#include "PaneDocument.h"
#include "ResultsFile.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QIODevice>

#include <new>
#include <stdexcept>

namespace {

// A file that reads but whose content cannot be held is a load that failed.
rtf::RichDocument ReadContent(const QString &fileName)
{
    try {
        return rtf::ReadRichText(ReadResultsFile(fileName));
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
    const rtf::RichDocument content = ReadContent(fileName);
    SetRichDocument(*owner_.document(), content);
    owner_.moveCursor(QTextCursor::Start);
}

void TRichEditStrings::SaveToFile(const QString &fileName)
{
    const std::string content = rtf::WriteRtf(ToRichDocument(*owner_.document()));
    WriteResultsFile(fileName, [&](QIODevice &file) {
        return file.write(content.data(), qint64(content.size())) == qint64(content.size());
    });
}
