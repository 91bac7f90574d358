/*
 * Turns 8-bit text into UTF-16 through iconv converters, one per code page, opened at first need
 * and kept until the decoder goes. AppendPiece and AppendLast both end in Decode: a run is some
 * pieces, or none, then a last call, all with the same code page. Between those calls
 * runConverter_ names the converter whose state carries on. Windows-1252 and pages without a
 * converter bypass iconv.
 */
#include "pane/rtf/CodePage.h"

#include "base/Windows1252.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <string>

namespace pane::rtf {
namespace {

// iconv_open fails with -1 rather than null, which leaves null to mean "no converter" in
// ConverterFor.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

std::string IconvNameOf(int codePage)
{
    // 28592 gives ISO-8859-2, and the top of the range, 28605, gives ISO-8859-15.
    if (codePage >= 28591 && codePage <= 28605)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    switch (codePage) {
    case 950: return "BIG5";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 54936: return "GB18030";
    case 65001: return "UTF-8";
    default: return "CP" + std::to_string(codePage);
    }
}

} // namespace

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return kWindows1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

CodePageDecoder::~CodePageDecoder()
{
    for (const auto &[codePage, converter] : converters_) {
        if (converter)
            iconv_close(static_cast<iconv_t>(converter));
    }
}

void *CodePageDecoder::ConverterFor(int codePage)
{
    // The range is tested before the bitset is read, as its operator[] checks no bounds. A null
    // result makes Decode read the bytes as Windows-1252.
    if (codePage <= 0 || std::size_t(codePage) >= missing_.size() || missing_[std::size_t(codePage)])
        return nullptr;
    const auto found = converters_.find(codePage);
    if (found != converters_.end())
        return found->second;
    // With the byte order named, iconv writes no byte order mark and puts the low byte first, as
    // takeOutput expects.
    const iconv_t converter = iconv_open("UTF-16LE", IconvNameOf(codePage).c_str());
    if (converter == kNoConverter) {
        missing_[std::size_t(codePage)] = true;
        return nullptr;
    }
    converters_.emplace(codePage, converter);
    return converter;
}

std::size_t CodePageDecoder::AppendPiece(int codePage, std::string_view bytes, std::u16string &out)
{
    return Decode(codePage, bytes, out, false);
}

void CodePageDecoder::AppendLast(int codePage, std::string_view bytes, std::u16string &out)
{
    Decode(codePage, bytes, out, true);
}

std::size_t CodePageDecoder::Decode(int codePage, std::string_view bytes, std::u16string &out, bool last)
{
    void *converter = codePage == kWindows1252 ? nullptr : ConverterFor(codePage);
    if (!converter) {
        base::AppendWindows1252(bytes, out);
        return bytes.size();
    }
    iconv_t cd = static_cast<iconv_t>(converter);
    // A run starts here: the call without buffers puts the converter back to its initial state, so
    // that nothing left from an unfinished run leaks in.
    if (converter != runConverter_)
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    runConverter_ = last ? nullptr : converter;
    char *input = const_cast<char *>(bytes.data());
    std::size_t inputLeft = bytes.size();
    std::array<char, 4096> buffer;
    const auto takeOutput = [&](const char *end) {
        // Bytes 22 20 make U+2022; without the unsigned casts, a byte above 7F could spread its
        // sign over the whole unit.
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
        // errno is read before takeOutput, whose growing string could change it.
        const int error = result == std::size_t(-1) ? errno : 0;
        takeOutput(output);
        if (error == EINVAL && !last) {
            break;   // a character cut at the end of the piece: the next piece completes it
        } else if (error == EILSEQ || error == EINVAL) {
            // A byte that the page does not map, or a sequence cut short: one replacement
            // character, and go on after the byte.
            flush();
            // In page 932 a last piece 41 81 gives "A", then U+FFFD for the lead byte left alone.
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
    // Five bytes ending in a cut lead byte return 4, and the caller keeps the fifth for the next
    // piece.
    return bytes.size() - inputLeft;
}

} // namespace pane::rtf
