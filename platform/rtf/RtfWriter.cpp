/*
 * Turns a document into RTF in two passes. The first collects the distinct fonts and colours in
 * order of first use and numbers them; the second writes the header and both tables, then the
 * runs, whose \f and \cf words refer to those numbers. The tables must therefore be complete
 * before anything is written. All text, font names included, goes through one escaping routine, so
 * the output is pure ASCII.
 */
#include "RtfWriter.h"

#include "Windows1252.h"

#include <map>
#include <vector>

namespace rtf {
namespace {

class RtfWriter {
public:
    explicit RtfWriter(const RichDocument &document) : document_(document) {}

    std::string Write()
    {
        CollectTables();
        std::size_t textSize = 0;
        for (const Paragraph &paragraph : document_.paragraphs) {
            for (const TextRun &run : paragraph.runs)
                textSize += run.text.size();
        }
        // Only an estimate to save reallocations; escapes may make the output longer.
        out_.reserve(textSize + 64 * document_.paragraphs.size() + 256);

        out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        WriteFontTable();
        WriteColorTable();
        out_ += "\\pard";
        // Points into the document, which stays unchanged meanwhile. It carries over from
        // paragraph to paragraph because \par leaves character formatting in force.
        const CharFormat *current = nullptr;
        for (const Paragraph &paragraph : document_.paragraphs) {
            for (const TextRun &run : paragraph.runs) {
                if (!current || !(run.format == *current)) {
                    WriteFormat(run.format);
                    current = &run.format;
                }
                WriteText(run.text);
            }
            out_ += "\\par\n";
        }
        out_ += "}\n";
        // Moving empties the member, so a writer serves for one call.
        return std::move(out_);
    }

private:
    void CollectTables()
    {
        for (const Paragraph &paragraph : document_.paragraphs) {
            for (const TextRun &run : paragraph.runs) {
                // The number is the size before the push, and emplace refuses a family already
                // seen, so fonts_[n] is font n.
                if (fontNumbers_.emplace(run.format.family, fonts_.size()).second)
                    fonts_.push_back(run.format.family);
                if (run.format.color && colorNumbers_.emplace(*run.format.color, colors_.size() + 1).second)
                    colors_.push_back(*run.format.color);
            }
        }
    }

    void WriteFontTable()
    {
        if (fonts_.empty())
            return;
        out_ += "{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
            WriteText(fonts_[i]);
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
            // For 0x12AB34 this writes \red18\green171\blue52;.
            out_ += "\\red" + std::to_string(color >> 16 & 0xFF) + "\\green" + std::to_string(color >> 8 & 0xFF)
                + "\\blue" + std::to_string(color & 0xFF) + ";";
        }
        out_ += "}\n";
    }

    void WriteFormat(const CharFormat &format)
    {
        // \plain clears the previous run's attributes, so only those that are set need writing.
        out_ += "\\plain\\f" + std::to_string(fontNumbers_.at(format.family));
        if (format.halfPoints > 0)
            out_ += "\\fs" + std::to_string(format.halfPoints);
        if (format.bold)
            out_ += "\\b";
        if (format.italic)
            out_ += "\\i";
        if (format.underline)
            out_ += "\\ul";
        if (format.color)
            out_ += "\\cf" + std::to_string(colorNumbers_.at(*format.color));
        // The space ends the last control word and is swallowed by the reader; without it, text
        // such as "12" would be taken as its parameter.
        out_ += ' ';
    }

    void WriteText(std::u16string_view text)
    {
        for (const char16_t c : text) {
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
                // Tested before the code page, which also has this character and would turn it
                // into \'ad.
                out_ += "\\-";   // the optional hyphen, as word processors write it
            } else if (const int byte = EncodeWindows1252(c); byte >= 0) {
                WriteHexByte(byte);
            } else {
                // RTF's \u takes a signed 16-bit value; '?' is the fallback for 8-bit readers,
                // written as \'3f because some readers skip one character too many after a
                // literal fallback.
                out_ += "\\u" + std::to_string(c > 0x7FFF ? int(c) - 0x10000 : int(c)) + "\\'3f";
            }
        }
    }

    void WriteHexByte(int byte)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\'";
        out_ += kHex[byte >> 4];
        out_ += kHex[byte & 0xF];
    }

    const RichDocument &document_;
    std::vector<std::u16string> fonts_;
    std::map<std::u16string, std::size_t> fontNumbers_;
    std::vector<std::uint32_t> colors_;
    std::map<std::uint32_t, std::size_t> colorNumbers_;   // from 1: entry 0 is "auto"
    std::string out_;
};

} // namespace

std::string WriteRtf(const RichDocument &document)
{
    return RtfWriter(document).Write();
}

} // namespace rtf
