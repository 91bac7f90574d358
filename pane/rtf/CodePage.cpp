// The Mac code pages whose table glibc's iconv lacks, read the same on every system: their
// upper halves (the lower is ASCII), after Apple's tables (Unicode's VENDORS/APPLE mappings).
#include "pane/rtf/CodePage.h"

#include <array>

namespace pane::rtf {
namespace {

using UpperHalf = std::array<char16_t, 128>;

constexpr UpperHalf kMacGreek = {
    0x00C4, 0x00B9, 0x00B2, 0x00C9, 0x00B3, 0x00D6, 0x00DC, 0x0385,
    0x00E0, 0x00E2, 0x00E4, 0x0384, 0x00A8, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00A3, 0x2122, 0x00EE, 0x00EF, 0x2022, 0x00BD,
    0x2030, 0x00F4, 0x00F6, 0x00A6, 0x20AC, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x0393, 0x0394, 0x0398, 0x039B, 0x039E, 0x03A0, 0x00DF,
    0x00AE, 0x00A9, 0x03A3, 0x03AA, 0x00A7, 0x2260, 0x00B0, 0x00B7,
    0x0391, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x0392, 0x0395, 0x0396,
    0x0397, 0x0399, 0x039A, 0x039C, 0x03A6, 0x03AB, 0x03A8, 0x03A9,
    0x03AC, 0x039D, 0x00AC, 0x039F, 0x03A1, 0x2248, 0x03A4, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x03A5, 0x03A7, 0x0386, 0x0388, 0x0153,
    0x2013, 0x2015, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x0389,
    0x038A, 0x038C, 0x038E, 0x03AD, 0x03AE, 0x03AF, 0x03CC, 0x038F,
    0x03CD, 0x03B1, 0x03B2, 0x03C8, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03BE, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03CE, 0x03C1, 0x03C3, 0x03C4, 0x03B8, 0x03C9, 0x03C2,
    0x03C7, 0x03C5, 0x03B6, 0x03CA, 0x03CB, 0x0390, 0x03B0, 0x00AD,
};

constexpr UpperHalf kMacTurkish = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x011E, 0x011F, 0x0130, 0x0131, 0x015E, 0x015F,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0xF8A0, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

const UpperHalf *UpperHalfOf(int codePage)
{
    switch (codePage) {
    case 10006: return &kMacGreek;
    case 10081: return &kMacTurkish;
    default: return nullptr;
    }
}

void AppendByTable(const UpperHalf &upper, std::string_view bytes, std::u16string &out)
{
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        out += value < 0x80 ? char16_t(value) : upper[value - 0x80];
    }
}

} // namespace

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return kWindows1252;
    // The Mac's charsets, as Word for the Mac writes them. Hebrew (83), Arabic (84) and Thai
    // (87) have no table here nor in glibc: their text reads in the document's code page.
    case 77: return 10000;
    case 78: return 10001;
    case 79: return 10003;
    case 80: return 10008;
    case 81: return 10002;
    case 82: return 1361;
    case 85: return 10006;
    case 86: return 10081;
    case 88: return 10029;
    case 89: return 10007;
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

namespace {

// The Mac's double-byte code pages are the East Asian standards with Apple's additions; each is
// read by the Windows code page of the same standard, whose characters agree with it but for
// those additions. Mac Japanese (10001) is Shift-JIS with Apple's symbols in the rows JIS
// leaves empty and 0x80, 0xA0, 0xFD-0xFF of its own (backslash, no-break space, copyright,
// trade mark, ellipsis); Mac Traditional Chinese (10002) is Big5 with Apple's 0x80, 0xA0 and
// 0xFD-0xFF; Mac Korean (10003) is KS X 1001 (EUC-KR) with Apple's symbol rows; Mac Simplified
// Chinese (10008) is GB 2312 (EUC-CN) with the same single bytes as Big5's. There code pages
// 932, 950, 949 and 936 give their own extensions or U+FFFD. Windows knows the Mac pages, but
// reads them this way too, so that a file reads the same on either system.
int ConverterCodePage(int codePage)
{
    switch (codePage) {
    case 10001: return 932;
    case 10002: return 950;
    case 10003: return 949;
    case 10008: return 936;
    default: return codePage;
    }
}

} // namespace

std::size_t CodePageDecoder::AppendPiece(int codePage, std::string_view bytes, std::u16string &out)
{
    if (const UpperHalf *upper = UpperHalfOf(codePage)) {
        AppendByTable(*upper, bytes, out);
        return bytes.size();
    }
    return Decode(ConverterCodePage(codePage), bytes, out, false);
}

void CodePageDecoder::AppendLast(int codePage, std::string_view bytes, std::u16string &out)
{
    if (const UpperHalf *upper = UpperHalfOf(codePage))
        AppendByTable(*upper, bytes, out);
    else
        Decode(ConverterCodePage(codePage), bytes, out, true);
}

} // namespace pane::rtf
