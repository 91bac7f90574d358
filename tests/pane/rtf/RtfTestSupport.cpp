/*
 * Turns documents into plain nested vectors and back, so that tests can build and compare them
 * with ==. DocumentOf and ParagraphsOf undo each other as long as no run is empty or holds a
 * newline and neighbouring runs differ in format. The formats of paragraph breaks are lost on the
 * way: DocumentOf gives them all kPaneFormat, and ParagraphsOf skips them.
 */
#include "tests/pane/rtf/RtfTestSupport.h"

#include "pane/store/DocumentBuilder.h"

Paragraphs ParagraphsOf(const pane::store::Document &document)
{
    // Starts with one paragraph, since a document with n breaks has n + 1 paragraphs and an empty
    // one still has one.
    Paragraphs paragraphs(1);
    document.ForEachSpan(0, document.Length(), [&](pane::Position, const pane::store::TextSpan &span) {
        const pane::store::CharFormat &format = document.Formats().Get(span.format);
        for (std::uint32_t i = 0; i < span.length; ++i) {
            const char16_t c = span.At(i);
            if (c == u'\n') {
                paragraphs.emplace_back();
                continue;
            }
            Paragraph &paragraph = paragraphs.back();
            // Compares formats by value, so a run that the store splits over several spans still
            // comes out as one.
            if (paragraph.empty() || !(paragraph.back().format == format))
                paragraph.push_back(TextRun{{}, format});
            paragraph.back().text += c;
        }
    });
    return paragraphs;
}

std::vector<pane::store::ParagraphFormat> ParagraphFormatsOf(const pane::store::Document &document)
{
    std::vector<pane::store::ParagraphFormat> formats;
    // The step past each paragraph's end skips its break. A document that ends in a break
    // therefore gets one more turn, for its empty last paragraph.
    for (pane::Position at = 0;; ++at) {
        at = document.ParagraphEnd(at);
        formats.push_back(document.ParagraphFormatAt(at));
        if (at == document.Length())
            return formats;
    }
}

pane::store::Document DocumentOf(const Paragraphs &paragraphs)
{
    pane::store::DocumentBuilder builder;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            builder.AppendParagraphBreak(pane::store::FormatTable::kPaneFormat);
        for (const TextRun &run : paragraphs[i])
            builder.Append(run.text, builder.Intern(run.format));
    }
    return builder.Finish();
}

std::ostream &operator<<(std::ostream &out, const TextRun &run)
{
    out << '"';
    // Characters outside ASCII show as question marks, so two runs that print alike may still
    // differ.
    for (const char16_t c : run.text)
        out << (c < 0x80 ? char(c) : '?');
    return out << "\" " << (run.format.bold ? "b" : "") << (run.format.italic ? "i" : "")
               << (run.format.underline ? "u" : "") << run.format.halfPoints;
}
