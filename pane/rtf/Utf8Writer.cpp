/*
 * Walks the document's spans in order and encodes them as UTF-8 for the sink. Spans stored narrow
 * are decoded from Windows-1252, the others from UTF-16, and both go through one buffer, so a
 * piece may hold text of several spans. A refusal by the sink stays in ok_: it stops the loop
 * within the span, then the walk, and becomes the result.
 */
#include "pane/rtf/Utf8Writer.h"

#include "base/ByteScan.h"
#include "base/Utf16.h"
#include "base/Windows1252.h"

#include <array>
#include <string>
#include <string_view>

namespace pane::rtf {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20;

// The character's size picks one to four bytes. For example, the euro sign U+20AC is below
// 0x10000, so it takes three: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, which is E2 82 AC.
void AppendUtf8(char32_t character, std::string &out)
{
    if (character < 0x80) {
        out.push_back(char(character));
    } else if (character < 0x800) {
        out.push_back(char(0xC0 | (character >> 6)));
        out.push_back(char(0x80 | (character & 0x3F)));
    } else if (character < 0x10000) {
        out.push_back(char(0xE0 | (character >> 12)));
        out.push_back(char(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(char(0x80 | (character & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (character >> 18)));
        out.push_back(char(0x80 | ((character >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(char(0x80 | (character & 0x3F)));
    }
}

constexpr std::array<bool, 256> kBeyondAscii = [] {
    std::array<bool, 256> beyond{};
    for (int byte = 0x80; byte < 256; ++byte)
        beyond[std::size_t(byte)] = true;
    return beyond;
}();

// The first byte at or after `from` past ASCII, sixteen bytes a step.
std::size_t NextBeyondAscii(std::string_view bytes, std::size_t from)
{
#if defined(__SSE2__)
    // The mask takes the top bit of each byte, which is set just for 0x80 and above, so no
    // comparison is needed.
    return base::FirstStop(bytes, from, kBeyondAscii, [](__m128i block) { return _mm_movemask_epi8(block); });
#else
    return base::FirstStop(bytes, from, kBeyondAscii, [](auto) { return 0; });
#endif
}

// Gathers the text into pieces for the sink.
class Pieces {
public:
    explicit Pieces(const RtfSink &sink) : sink_(sink) { out_.reserve(kPieceSize + 4); }

    void Narrow(std::string_view bytes)
    {
        for (std::size_t at = 0; ok_ && at < bytes.size();) {
            const std::size_t beyond = NextBeyondAscii(bytes, at);
            Append(bytes.substr(at, beyond - at));
            // The rest was ASCII, so there is no byte at `beyond` to decode.
            if (beyond == bytes.size())
                break;
            AppendUtf8(base::DecodeWindows1252(static_cast<unsigned char>(bytes[beyond])), out_);
            at = beyond + 1;
        }
    }

    void Wide(std::u16string_view text)
    {
        for (std::size_t i = 0; ok_ && i < text.size(); ++i) {
            if (base::IsHighSurrogate(text[i]) && i + 1 < text.size() && base::IsLowSurrogate(text[i + 1])) {
                AppendUtf8(base::CodePointOf(text[i], text[i + 1]), out_);
                ++i;
            } else {
                AppendUtf8(base::IsSurrogate(text[i]) ? 0xFFFD : text[i], out_);
            }
            if (out_.size() >= kPieceSize)
                Flush();
        }
    }

    bool Ok() const { return ok_; }

    // Must come last: what is left in the buffer reaches the sink only here. With no text at all
    // the sink is not called and the result is true.
    bool Finish()
    {
        Flush();
        return ok_;
    }

private:
    // A run of a piece or more goes to the sink as it is, without passing through the piece.
    void Append(std::string_view run)
    {
        // What was gathered earlier has to leave first, or a long run sent directly would overtake
        // it. An empty run, as between two neighbouring bytes past ASCII, still makes this check.
        if (out_.size() + run.size() >= kPieceSize)
            Flush();
        if (run.size() >= kPieceSize)
            ok_ = ok_ && sink_(run);
        else
            out_.append(run);
    }

    void Flush()
    {
        if (ok_ && !out_.empty())
            ok_ = sink_(out_);
        // Emptied after a refusal too, so the buffer does not go on growing.
        out_.clear();
    }

    // Held by reference, so the sink must outlive this object.
    const RtfSink &sink_;
    std::string out_;
    bool ok_ = true;
};

} // namespace

bool WriteUtf8(const store::Document &document, const RtfSink &sink)
{
    Pieces pieces(sink);
    document.ForEachSpanAhead(0, document.Length(), [&](Position, const store::TextSpan &span) {
        if (span.narrow)
            pieces.Narrow(std::string_view(span.narrow, span.length));
        else
            pieces.Wide(std::u16string_view(span.wide, span.length));
        return pieces.Ok();   // once the sink has refused a piece, the walk ends
    });
    return pieces.Finish();
}

} // namespace pane::rtf
