// glibc's iconv converts every code page it has a table for.
#include "pane/rtf/CodePage.h"

#include "base/Windows1252.h"

#include <iconv.h>

#include <array>
#include <bitset>
#include <cerrno>
#include <map>
#include <string>

namespace pane::rtf {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string IconvNameOf(int codePage)
{
    if (codePage >= 28591 && codePage <= 28605)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    switch (codePage) {
    case 950: return "BIG5";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 10029: return "MAC-CENTRALEUROPE";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 54936: return "GB18030";
    case 65001: return "UTF-8";
    default: return "CP" + std::to_string(codePage);
    }
}

} // namespace

// One iconv_t a code page in use; a code page iconv lacks is asked for once, so that a file
// naming thousands of them costs no more than a bit each (code pages are 16-bit numbers).
struct CodePageDecoder::Converters {
    std::map<int, iconv_t> open;
    std::bitset<65536> missing;
    iconv_t inRun = kNoConverter;   // the converter a run is under way in

    iconv_t For(int codePage)
    {
        if (codePage <= 0 || std::size_t(codePage) >= missing.size() || missing[std::size_t(codePage)])
            return kNoConverter;
        const auto found = open.find(codePage);
        if (found != open.end())
            return found->second;
        const iconv_t converter = iconv_open("UTF-16LE", IconvNameOf(codePage).c_str());
        if (converter == kNoConverter) {
            missing[std::size_t(codePage)] = true;
            return kNoConverter;
        }
        open.emplace(codePage, converter);
        return converter;
    }
};

CodePageDecoder::CodePageDecoder() : converters_(std::make_unique<Converters>()) {}

CodePageDecoder::~CodePageDecoder()
{
    for (const auto &[codePage, converter] : converters_->open)
        iconv_close(converter);
}

std::size_t CodePageDecoder::Decode(int codePage, std::string_view bytes, std::u16string &out, bool last)
{
    const iconv_t cd = codePage == kWindows1252 ? kNoConverter : converters_->For(codePage);
    if (cd == kNoConverter) {
        base::AppendWindows1252(bytes, out);
        return bytes.size();
    }
    if (cd != converters_->inRun)
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    converters_->inRun = last ? kNoConverter : cd;
    char *input = const_cast<char *>(bytes.data());
    std::size_t inputLeft = bytes.size();
    std::array<char, 4096> buffer;
    const auto takeOutput = [&](const char *end) {
        for (const char *p = buffer.data(); p + 1 < end; p += 2)
            out += char16_t(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
    };
    // Back to the initial state, letting out what the converter held back: Vietnamese (1258)
    // keeps each letter until it knows that no accent follows.
    const auto flush = [&] {
        char *output = buffer.data();
        std::size_t outputLeft = buffer.size();
        iconv(cd, nullptr, nullptr, &output, &outputLeft);
        takeOutput(output);
    };
    while (inputLeft > 0) {
        char *output = buffer.data();
        std::size_t outputLeft = buffer.size();
        const std::size_t result = iconv(cd, &input, &inputLeft, &output, &outputLeft);
        const int error = result == std::size_t(-1) ? errno : 0;
        takeOutput(output);
        if (error == EINVAL && !last) {
            break;   // a character cut at the end of the piece: the next piece completes it
        } else if (error == EILSEQ || error == EINVAL) {
            // A byte that the page does not map, or a sequence cut short: one replacement
            // character, and go on after the byte.
            flush();
            out += u'\uFFFD';
            ++input;
            --inputLeft;
        } else if (error != 0 && error != E2BIG) {
            out += u'\uFFFD';
            return bytes.size();
        }
    }
    if (last)
        flush();
    return bytes.size() - inputLeft;
}

} // namespace pane::rtf
