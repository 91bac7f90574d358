// Windows converts every Windows code page (the Mac ones too) with MultiByteToWideChar. It is
// asked a run of whole characters at a time; where it finds a byte the page does not map, each
// character of that run is asked alone, so that such a byte becomes U+FFFD and the next
// character is read from the byte after it, as glibc's iconv does on Linux. Vietnamese (1258)
// writes accents after their letters; Windows gives them as combining marks, which are joined
// to their letters here as iconv joins them.
#include "pane/rtf/CodePage.h"

#include "base/Windows1252.h"

#include <windows.h>

#include <map>
#include <string>

namespace pane::rtf {
namespace {

constexpr int kUtf8 = 65001;
constexpr int kGb18030 = 54936;
constexpr int kVietnamese = 1258;

// What the system tells of a code page.
struct PageInfo {
    bool known = false;
    unsigned maxCharSize = 1;
    CPINFO info{};
};

PageInfo InfoOf(int codePage)
{
    PageInfo page;
    page.known = codePage > 0 && IsValidCodePage(UINT(codePage)) && GetCPInfo(UINT(codePage), &page.info);
    page.maxCharSize = page.known ? page.info.MaxCharSize : 1;
    return page;
}

bool IsLeadByte(const PageInfo &page, unsigned char byte)
{
    for (int i = 0; i + 1 < MAX_LEADBYTES && page.info.LeadByte[i] != 0; i += 2) {
        if (byte >= page.info.LeadByte[i] && byte <= page.info.LeadByte[i + 1])
            return true;
    }
    return false;
}

// How many bytes the character starting at `at` takes, as its first bytes say.
std::size_t CharacterLength(int codePage, const PageInfo &page, std::string_view bytes, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (codePage == kUtf8)
        return byte < 0xC2 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF5 ? 4 : 1;
    if (codePage == kGb18030) {
        if (byte < 0x81 || byte == 0xFF)
            return 1;
        if (at + 1 < bytes.size()) {
            const auto second = static_cast<unsigned char>(bytes[at + 1]);
            return second >= 0x30 && second <= 0x39 ? 4 : 2;
        }
        return 2;
    }
    return page.maxCharSize > 1 && IsLeadByte(page, byte) ? 2 : 1;
}

// The Windows code pages of one byte a character give the bytes they leave undefined as the C1
// control characters of the same number; the standard tables (and iconv) define none there.
bool LeavesC1Undefined(int codePage)
{
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

// Converts whole characters; false, with nothing appended, where a byte is not the page's.
bool Convert(int codePage, std::string_view bytes, std::u16string &out)
{
    if (bytes.empty())
        return true;
    const int length = MultiByteToWideChar(UINT(codePage), MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                                           nullptr, 0);
    if (length <= 0)
        return false;
    const std::size_t start = out.size();
    out.resize(start + std::size_t(length));
    MultiByteToWideChar(UINT(codePage), MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                        reinterpret_cast<wchar_t *>(out.data() + start), length);
    if (LeavesC1Undefined(codePage)) {
        for (std::size_t i = start; i < out.size(); ++i) {
            if (out[i] >= 0x80 && out[i] <= 0x9F) {
                out.resize(start);
                return false;
            }
        }
    }
    return true;
}

// Vietnamese writes up to two accents after a letter; the last letter of a piece, with the
// accents that follow it, waits for the next piece, which may bring more.
bool IsVietnameseAccent(unsigned char byte)
{
    return byte == 0xCC || byte == 0xD2 || byte == 0xDE || byte == 0xEC || byte == 0xF2;
}

std::size_t VietnameseUsable(std::string_view bytes)
{
    std::size_t end = bytes.size();
    while (end > 0 && IsVietnameseAccent(static_cast<unsigned char>(bytes[end - 1])))
        --end;
    return end > 0 ? end - 1 : 0;
}

// Letters and the accents that follow them made one character, where Unicode has one.
void Compose(std::u16string &text, std::size_t from)
{
    const auto *source = reinterpret_cast<const wchar_t *>(text.data() + from);
    const int length = int(text.size() - from);
    if (length == 0)
        return;
    const int needed = NormalizeString(NormalizationC, source, length, nullptr, 0);
    if (needed <= 0)
        return;
    std::u16string composed(std::size_t(needed), u'\0');
    const int made =
        NormalizeString(NormalizationC, source, length, reinterpret_cast<wchar_t *>(composed.data()), needed);
    if (made <= 0)
        return;
    composed.resize(std::size_t(made));
    text.replace(from, std::u16string::npos, composed);
}

} // namespace

struct CodePageDecoder::Converters {
    std::map<int, PageInfo> pages;

    const PageInfo &For(int codePage)
    {
        const auto found = pages.find(codePage);
        return found != pages.end() ? found->second : pages.emplace(codePage, InfoOf(codePage)).first->second;
    }
};

CodePageDecoder::CodePageDecoder() : converters_(std::make_unique<Converters>()) {}

CodePageDecoder::~CodePageDecoder() = default;

std::size_t CodePageDecoder::Decode(int codePage, std::string_view bytes, std::u16string &out, bool last)
{
    const PageInfo &page = converters_->For(codePage);
    if (codePage == kWindows1252 || !page.known) {
        base::AppendWindows1252(bytes, out);
        return bytes.size();
    }
    const std::size_t usable = codePage == kVietnamese && !last ? VietnameseUsable(bytes) : bytes.size();
    const std::size_t start = out.size();
    std::size_t at = 0;
    while (at < usable) {
        std::size_t end = at;
        while (end < usable && end + CharacterLength(codePage, page, bytes, end) <= usable)
            end += CharacterLength(codePage, page, bytes, end);
        if (!Convert(codePage, bytes.substr(at, end - at), out)) {
            for (std::size_t one = at; one < end;) {
                const std::size_t length = CharacterLength(codePage, page, bytes, one);
                if (one + length <= end && Convert(codePage, bytes.substr(one, length), out)) {
                    one += length;
                } else {
                    out += u'\uFFFD';
                    ++one;
                }
            }
        }
        at = end;
        if (at < usable) {
            // A character cut at the end: the next piece completes it, or, at the run's end,
            // each of its bytes is a replacement.
            if (!last)
                break;
            out += u'\uFFFD';
            ++at;
        }
    }
    if (codePage == kVietnamese)
        Compose(out, start);
    return at;
}

} // namespace pane::rtf
