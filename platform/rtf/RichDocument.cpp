/*
 * Gathers formatted text into runs and flattens whole documents to bare text.
 */
#include "RichDocument.h"

namespace rtf {

void Paragraph::Append(std::u16string_view text, const CharFormat &format)
{
    // Empty text must not leave a run without characters.
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().format == format)
        runs.back().text.append(text);
    else
        runs.push_back(TextRun{std::u16string(text), format});
}

std::u16string PlainTextOf(const RichDocument &document)
{
    std::u16string text;
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        // Separators go between paragraphs only: "a" and "b" give "a\nb", with no final newline.
        if (i > 0)
            text += u'\n';
        for (const TextRun &run : document.paragraphs[i].runs)
            text += run.text;
    }
    return text;
}

} // namespace rtf
