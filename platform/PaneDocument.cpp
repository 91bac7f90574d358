/*
 * Copies text and character formatting between a QTextDocument and the rtf::RichDocument model,
 * with one text block for each paragraph. Both directions refer to the document's default font:
 * reading fills unset properties from it, and writing leaves family and size unset where they
 * match it.
 */
#include "PaneDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {

std::u16string ToU16(const QString &text)
{
    // QChar and char16_t are both 16-bit units, and passing the length keeps any embedded null
    // characters.
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size()));
}

QString ToQString(const std::u16string &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

rtf::CharFormat ToCharFormat(const QTextCharFormat &format, const QFont &defaultFont)
{
    const QFont font = format.font().resolve(defaultFont);
    rtf::CharFormat result;
    result.family = ToU16(font.family());
    // A size in pixels is taken at 96 pixels an inch, the logical resolution of a desktop.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    // Half-points keep sizes such as 10.5 as whole numbers (21); 16 pixels make 12 points, so 24.
    // 0 stands for no known size.
    result.halfPoints = points > 0 ? qRound(points * 2) : 0;
    result.bold = font.bold();
    result.italic = font.italic();
    result.underline = font.underline();
    // Without a brush the run has no colour of its own, so color stays unset. The mask drops the
    // alpha byte.
    if (format.foreground().style() != Qt::NoBrush)
        result.color = format.foreground().color().rgb() & 0xFFFFFFu;
    return result;
}

// The pane's own font and size stay unset, so that they come back exactly as they were saved.
QTextCharFormat ToTextCharFormat(const rtf::CharFormat &format, const rtf::CharFormat &paneDefault)
{
    QTextCharFormat result;
    if (!format.family.empty() && format.family != paneDefault.family)
        result.setFontFamilies({ToQString(format.family)});
    if (format.halfPoints > 0 && format.halfPoints != paneDefault.halfPoints)
        result.setFontPointSize(format.halfPoints / 2.0);
    // These three are set even when off, since an unset property falls back to the default font: a
    // plain run would turn bold in a pane whose font is bold.
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(format.italic);
    result.setFontUnderline(format.underline);
    if (format.color)
        result.setForeground(QColor::fromRgb(QRgb(*format.color)));
    return result;
}

} // namespace

rtf::RichDocument ToRichDocument(const QTextDocument &document)
{
    const QFont defaultFont = document.defaultFont();
    rtf::RichDocument rich;
    // No real format index is -1, so the first fragment always converts. Later ones reuse
    // lastFormat while the index stays the same, across paragraphs too.
    int lastFormatIndex = -1;
    rtf::CharFormat lastFormat;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        rtf::Paragraph &paragraph = rich.paragraphs.emplace_back();
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (piece.charFormatIndex() != lastFormatIndex) {
                lastFormatIndex = piece.charFormatIndex();
                lastFormat = ToCharFormat(piece.charFormat(), defaultFont);
            }
            paragraph.Append(ToU16(piece.text()), lastFormat);
        }
    }
    return rich;
}

void SetRichDocument(QTextDocument &document, const rtf::RichDocument &rich)
{
    // Turning undo off clears the history and keeps the inserts out of it; the former setting
    // returns at the end.
    const bool undoable = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    // Converting an empty format yields the default font in the model's own units, so sizes
    // compare after the same rounding.
    const rtf::CharFormat paneDefault = ToCharFormat(QTextCharFormat(), document.defaultFont());
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const rtf::Paragraph &paragraph : rich.paragraphs) {
        // A cleared document still has one empty block, which takes the first paragraph; three
        // paragraphs need only two new blocks.
        if (!std::exchange(first, false))
            cursor.insertBlock();
        for (const rtf::TextRun &run : paragraph.runs)
            cursor.insertText(ToQString(run.text), ToTextCharFormat(run.format, paneDefault));
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undoable);
}
