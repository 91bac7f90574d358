#include "pane/rtf/RtfWriter.h"

#include "base/Windows1252.h"
#include "base/ByteScan.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <array>
#include <map>
#include <vector>

namespace pane::rtf {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// The bytes of the document's code page that RTF text cannot hold as they are.
constexpr std::array<bool, 256> NeedsEscapeTable()
{
    std::array<bool, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = byte < 0x20 || byte >= 0x7F || byte == '\\' || byte == '{' || byte == '}' || byte == ';';
    return table;
}
constexpr std::array<bool, 256> kNeedsEscape = NeedsEscapeTable();

// The first byte at or after `from` that needs an escape: a saved list has none, so its text is
// looked at sixteen bytes a step.
std::size_t NextToEscape(std::string_view bytes, std::size_t from)
{
#if defined(__SSE2__)
    return base::FirstStop(bytes, from, kNeedsEscape, [](__m128i block) {
        // Compared as signed bytes, those from 0x80 up are below 0x20 too.
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi8(block, _mm_set1_epi8(0x20)), base::BytesEqual(block, 0x7F));
        const __m128i own = _mm_or_si128(_mm_or_si128(base::BytesEqual(block, '\\'), base::BytesEqual(block, ';')),
                                         _mm_or_si128(base::BytesEqual(block, '{'), base::BytesEqual(block, '}')));
        return _mm_movemask_epi8(_mm_or_si128(outside, own));
    });
#else
    return base::FirstStop(bytes, from, kNeedsEscape, [](auto) { return 0; });
#endif
}

// Printable ASCII that RTF takes as it is, in text and in the font table alike.
bool StandsAsItIs(char16_t c) { return c >= 0x20 && c < 0x7F && c != u'\\' && c != u'{' && c != u'}' && c != u';'; }

// Characters that only \uN can write: outside Windows-1252, and not one of RTF's own words.
bool NeedsUnicode(char16_t c) { return base::EncodeWindows1252(c) < 0 && c != u'\u2028'; }

class RtfWriter {
public:
    RtfWriter(const store::Document &document, const RtfSink &sink, const PaneFont &paneFont)
        : document_(document), sink_(sink), paneFont_(paneFont)
    {
        // No more than a short document needs: a copied word is written too.
        out_.reserve(std::min<std::size_t>(kPieceSize, std::size_t(document.Length())) + 256);
    }

    bool Write()
    {
        CollectTables();
        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
        WriteDefaults();
        WriteFontTable();
        WriteColorTable();
        WriteParagraph(document_.ParagraphFormatAt(0));
        bool formatWritten = false;
        store::FormatId current = 0;
        document_.ForEachSpanAhead(0, document_.Length(), [&](pane::Position at, const store::TextSpan &span) {
            if (!formatWritten || (span.format != current && !SameCharacters(span.format, current))) {
                WriteFormat(document_.Formats().Get(span.format).Characters());
                current = span.format;
                formatWritten = true;
            }
            // A footnote's marks are written once their run ends.
            if (written_.note != store::CharFormat::Note::Mark || !TakeMarks(span)) {
                if (span.narrow)
                    WriteNarrow(std::string_view(span.narrow, span.length), at);
                else
                    WriteWide(std::u16string_view(span.wide, span.length), at);
            }
            FlushIfFull();
            return ok_;   // once the sink has refused a piece, the walk ends
        });
        if (!formatWritten)
            WriteFormat(document_.Formats().Get(store::FormatTable::kPaneFormat));
        WriteMarks();
        CloseFormatGroup();
        CloseNote();
        out_ += "\\par\n}\n";
        return Flush();
    }

private:
    bool SameCharacters(store::FormatId a, store::FormatId b) const
    {
        return document_.Formats().Get(a).Characters() == document_.Formats().Get(b).Characters();
    }

    // The default tab, and the pane's own font and size as the document's default characters.
    void WriteDefaults()
    {
        out_ += "\\deftab" + std::to_string(document_.ParagraphFormatAt(0).defaultTab);
        if (!paneFont_.family.empty() && paneFont_.halfPoints > 0)
            out_ += "{\\*\\defchp\\f0\\fs" + std::to_string(paneFont_.halfPoints) + "}";
        else if (PaneFontIsFirst())
            out_ += "{\\*\\defchp\\f0}";   // the pane's text has its size, not RTF's default
        out_ += '\n';
    }

    bool PaneFontIsFirst() const
    {
        const auto panes = fontNumbers_.find(u"");
        return panes != fontNumbers_.end() && panes->second == 0;
    }

    void WriteParagraph(const store::ParagraphFormat &paragraph)
    {
        static constexpr const char *kAlignments[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
        static constexpr const char *kTabKinds[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
        out_ += "\\pard";
        if (paragraph.alignment != store::ParagraphFormat::Alignment::Left)
            out_ += kAlignments[int(paragraph.alignment)];
        WriteLength("\\li", paragraph.leftIndent);
        WriteLength("\\ri", paragraph.rightIndent);
        WriteLength("\\fi", paragraph.firstLineIndent);
        WriteLength("\\sb", paragraph.spaceBefore);
        WriteLength("\\sa", paragraph.spaceAfter);
        if (paragraph.lineSpacing != 0)
            out_ += "\\sl" + std::to_string(paragraph.lineSpacing) + (paragraph.lineMultiple ? "\\slmult1" : "\\slmult0");
        for (const store::TabStop &tab : paragraph.tabs)
            out_ += std::string(kTabKinds[int(tab.kind)]) + "\\tx" + std::to_string(tab.position);
        out_ += ' ';
        if (paragraph.bullet != 0)
            WriteBullet(paragraph.bullet, paragraph.firstLineIndent);
    }

    // The bullet twice: as the list's label, for readers that know no lists, and as the list
    // itself, one level of bullets, for those that do; past ASCII as \uN, whatever the code
    // page of the pane's font.
    void WriteBullet(char16_t bullet, store::Twips firstLineIndent)
    {
        const auto writeShown = [&] {
            if (StandsAsItIs(bullet))
                out_ += char(bullet);
            else
                WriteUnicodeWithFallback(bullet);
        };
        out_ += "{\\pntext\\f0 ";
        writeShown();
        out_ += "\\tab}{\\*\\pn\\pnlvlblt\\pnf0\\pnindent" + std::to_string(std::max(-firstLineIndent, 0)) + "{\\pntxtb ";
        writeShown();
        out_ += "}}";
    }

    void WriteLength(const char *word, store::Twips length)
    {
        if (length != 0)
            out_ += word + std::to_string(length);
    }

    // A paragraph's end, and the next one's format. A raised or lowered break ends inside its
    // run's group, which keeps its format; the group closes before the next paragraph's format,
    // so that its end does not undo that, and opens again after it.
    void EndParagraph(pane::Position at)
    {
        out_ += "\\par";
        const bool grouped = CloseFormatGroup();
        out_ += '\n';
        WriteParagraph(document_.ParagraphFormatAt(at + 1));
        if (grouped)
            WriteFormat(written_);
    }

    void CloseNote()
    {
        if (std::exchange(inNote_, false))
            out_ += '}';
    }

    // A footnote's marks, as the numbers that word processors give them in turn, which is what
    // they read as; a mark that says another number (edited) is its text.
    // False for a span with a paragraph's end, which is written as it is.
    bool TakeMarks(const store::TextSpan &span)
    {
        const std::size_t before = marks_.size();
        if (span.narrow)
            base::AppendWindows1252(std::string_view(span.narrow, span.length), marks_);
        else
            marks_.append(span.wide, span.length);
        if (marks_.find(u'\n', before) == marks_.npos)
            return true;
        marks_.resize(before);
        WriteMarks();
        return false;
    }

    void WriteMarks()
    {
        std::u16string_view marks = marks_;
        for (std::string number = std::to_string(marksWritten_ + 1);
             marks.size() >= number.size() && std::equal(number.begin(), number.end(), marks.begin());
             number = std::to_string(++marksWritten_ + 1)) {
            out_ += "\\chftn ";
            marks.remove_prefix(number.size());
        }
        WriteWide(marks, 0);   // no paragraph's end among them
        marks_.clear();
    }

    bool CloseFormatGroup()
    {
        if (!std::exchange(inFormatGroup_, false))
            return false;
        out_ += '}';
        return true;
    }

    void FlushIfFull()
    {
        if (out_.size() >= kPieceSize)
            Flush();
    }

    // Once the sink has refused a piece, nothing more is written and the result is a failure.
    bool Flush()
    {
        ok_ = ok_ && (out_.empty() || sink_(out_));
        out_.clear();
        return ok_;
    }

    void CollectTables()
    {
        // Only the formats that some run uses: the table keeps every format ever used.
        std::vector<bool> used(document_.Formats().Size(), false);
        for (std::size_t index = 0; index < document_.ChunkCount(); ++index) {
            for (const store::FormatRun &run : document_.Chunk(index).Runs())
                used[run.format] = true;
        }
        if (document_.Length() == 0)
            used[store::FormatTable::kPaneFormat] = true;
        // The pane's own font is the document's default, \f0, whether or not a run shows in it,
        // as the default characters name it; and where the pane's font is not known, when a run
        // shows in it, so that its runs keep the pane's size.
        bool panesFontUsed = false;
        for (store::FormatId id = 0; id < used.size() && !panesFontUsed; ++id)
            panesFontUsed = used[id] && document_.Formats().Get(id).family.Name().empty();
        if (!paneFont_.family.empty() || panesFontUsed) {
            fontNumbers_.emplace(u"", 0);
            fonts_.emplace_back();
        }
        for (store::FormatId id = 0; id < used.size(); ++id) {
            if (!used[id])
                continue;
            const store::CharFormat &format = document_.Formats().Get(id);
            if (fontNumbers_.emplace(format.family.Name(), fonts_.size()).second)
                fonts_.push_back(format.family.Name());
            const std::optional<std::uint32_t> highlight =
                format.highlight == store::CharFormat::kNoHighlight ? std::nullopt : std::optional(format.highlight);
            for (const std::optional<std::uint32_t> &color : {format.color, highlight}) {
                if (color && colorNumbers_.emplace(*color, colors_.size() + 1).second)
                    colors_.push_back(*color);
            }
        }
    }

    void WriteFontTable()
    {
        out_ += "{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            // The pane's own font (no name in the format) by the name and character set it has.
            const bool panes = fonts_[i].empty();
            out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(panes ? paneFont_.charset : 0) + ' ';
            WriteFontName(panes ? paneFont_.family : fonts_[i]);
            out_ += ";}";
        }
        out_ += "}\n";
    }

    void WriteColorTable()
    {
        if (colors_.empty())
            return;
        // Entry 0 stays "auto", so \cf0 means the pane's own colour.
        out_ += "{\\colortbl;";
        for (const std::uint32_t color : colors_) {
            out_ += "\\red" + std::to_string(color >> 16 & 0xFF) + "\\green" + std::to_string(color >> 8 & 0xFF)
                + "\\blue" + std::to_string(color & 0xFF) + ";";
        }
        out_ += "}\n";
    }

    // Superscript and subscript runs stand in a group of their own: some readers (LibreOffice)
    // take what follows \super up to the group's end as a footnote's mark.
    void WriteFormat(const store::CharFormat &format)
    {
        WriteMarks();
        CloseFormatGroup();
        if (format.note != store::CharFormat::Note::Text)
            CloseNote();
        else if (!std::exchange(inNote_, true))
            out_ += "{\\footnote";   // a note's runs, whatever their formats, are one note
        written_ = format;
        if (format.script != store::CharFormat::Script::Normal || format.note == store::CharFormat::Note::Mark) {
            out_ += '{';
            inFormatGroup_ = true;
        }
        out_ += "\\plain\\f" + std::to_string(fontNumbers_.at(format.family.Name()));
        if (const int halfPoints = format.halfPoints > 0 ? format.halfPoints : paneFont_.halfPoints; halfPoints > 0)
            out_ += "\\fs" + std::to_string(halfPoints);
        if (format.bold)
            out_ += "\\b";
        if (format.italic)
            out_ += "\\i";
        if (format.underline)
            out_ += "\\ul";
        if (format.color)
            out_ += "\\cf" + std::to_string(colorNumbers_.at(*format.color));
        if (format.strike)
            out_ += "\\strike";
        if (format.hidden)
            out_ += "\\v";
        if (format.script != store::CharFormat::Script::Normal)
            out_ += format.script == store::CharFormat::Script::Super ? "\\super" : "\\sub";
        if (format.raise != 0)
            out_ += (format.raise > 0 ? "\\up" : "\\dn") + std::to_string(std::abs(format.raise));
        if (format.highlight != store::CharFormat::kNoHighlight)
            out_ += "\\highlight" + std::to_string(colorNumbers_.at(format.highlight));
        out_ += ' ';
    }

    // Windows-1252 bytes as the document keeps them: the long stretches that need no escape
    // (a list's digits and spaces) are copied as they are.
    void WriteNarrow(std::string_view bytes, pane::Position at)
    {
        std::size_t start = 0;
        for (std::size_t i = NextToEscape(bytes, 0); i < bytes.size(); i = NextToEscape(bytes, i + 1)) {
            const unsigned char byte = static_cast<unsigned char>(bytes[i]);
            AppendAsItIs(bytes.substr(start, i - start));
            start = i + 1;
            if (byte == '\n')
                EndParagraph(at + pane::Position(i));
            else
                WriteCharacter(base::DecodeWindows1252(byte));
        }
        AppendAsItIs(bytes.substr(start));
    }

    // Bytes RTF takes as they are: a run of a piece or more (a list's text) goes to the sink
    // where it lies rather than through the piece.
    void AppendAsItIs(std::string_view run)
    {
        if (run.size() < kPieceSize) {
            out_.append(run);
            return;
        }
        if (Flush())
            ok_ = sink_(run);
    }

    // Two or more characters in a row that only \uN can write open a group with \uc0, where
    // each is \uN alone rather than \uN with a fallback: 5 to 8 bytes a character instead of 9
    // to 12, for a run of Greek, Cyrillic or Chinese. The group lasts to the span's end, before
    // which no format changes; a lone such character keeps a '?' for 8-bit readers.
    void WriteWide(std::u16string_view text, pane::Position at)
    {
        bool inGroup = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (c == u'\n') {
                // The next paragraph's format must not end with the group.
                if (std::exchange(inGroup, false))
                    out_ += '}';
                EndParagraph(at + pane::Position(i));
                continue;
            }
            if (!NeedsUnicode(c)) {
                WriteCharacter(c);
                continue;
            }
            const bool hasNext = i + 1 < text.size();
            if (!inGroup && hasNext && NeedsUnicode(text[i + 1])) {
                out_ += "{\\uc0";
                inGroup = true;
            }
            if (!inGroup) {
                WriteUnicodeWithFallback(c);
                continue;
            }
            WriteUnicode(c);
            // A space ends \uN before a character written as it is: a digit would be read as part
            // of it, and readers that ignore \uc0 would skip the character as its fallback.
            if (hasNext && StandsAsItIs(text[i + 1]))
                out_ += ' ';
        }
        if (inGroup)
            out_ += '}';
    }

    // Inside the font table, where ';' ends an entry and \par or \tab stand for nothing, only
    // printable ASCII is written as it is; every other character of a name is a byte of its
    // Windows-1252 entry, or \uN with a '?' fallback.
    void WriteFontName(std::u16string_view name)
    {
        for (const char16_t c : name) {
            if (StandsAsItIs(c)) {
                out_ += char(c);
            } else if (const int byte = base::EncodeWindows1252(c); byte >= 0) {
                WriteHexByte(byte);
            } else {
                WriteUnicodeWithFallback(c);
            }
        }
    }

    // RTF's \uN takes a signed 16-bit value.
    void WriteUnicode(char16_t c) { out_ += "\\u" + std::to_string(c > 0x7FFF ? int(c) - 0x10000 : int(c)); }

    // '?' for 8-bit readers, written as \'3f because some readers skip one character too many
    // after a literal fallback.
    void WriteUnicodeWithFallback(char16_t c)
    {
        WriteUnicode(c);
        out_ += "\\'3f";
    }

    // A character of Windows-1252, or a line separator.
    void WriteCharacter(char16_t c)
    {
        if (c >= 0x20 && c < 0x7F) {
            if (c == u'\\' || c == u'{' || c == u'}')
                out_ += '\\';
            if (c == u';')
                WriteHexByte(c);   // a literal ';' would end a font table entry
            else
                out_ += char(c);
        } else if (c == u'\t') {
            out_ += "\\tab ";
        } else if (c == u'\u2028') {
            out_ += "\\line ";
        } else if (c == u'\u00AD') {
            out_ += "\\-";   // the optional hyphen, as word processors write it
        } else {
            WriteHexByte(base::EncodeWindows1252(c));
        }
    }

    void WriteHexByte(int byte)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\'";
        out_ += kHex[byte >> 4];
        out_ += kHex[byte & 0xF];
    }

    const store::Document &document_;
    const RtfSink &sink_;
    const PaneFont &paneFont_;
    store::CharFormat written_;     // the character format written last
    bool inFormatGroup_ = false;    // it opened a group
    bool inNote_ = false;           // a footnote's group is open
    std::u16string marks_;          // the text of the footnote marks being written
    int marksWritten_ = 0;
    std::vector<std::u16string> fonts_;
    std::map<std::u16string, std::size_t> fontNumbers_;
    std::vector<std::uint32_t> colors_;
    std::map<std::uint32_t, std::size_t> colorNumbers_;   // from 1: entry 0 is "auto"
    std::string out_;
    bool ok_ = true;
};

} // namespace

bool WriteRtf(const store::Document &document, const RtfSink &sink, const PaneFont &paneFont)
{
    return RtfWriter(document, sink, paneFont).Write();
}

std::string WriteRtf(const store::Document &document, const PaneFont &paneFont)
{
    std::string text;
    WriteRtf(
        document,
        [&text](std::string_view piece) {
            text.append(piece);
            return true;
        },
        paneFont);
    return text;
}

} // namespace pane::rtf
