#include "pane/rtf/CodePage.h"

namespace pane::rtf {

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

std::size_t CodePageDecoder::AppendPiece(int codePage, std::string_view bytes, std::u16string &out)
{
    return Decode(codePage, bytes, out, false);
}

void CodePageDecoder::AppendLast(int codePage, std::string_view bytes, std::u16string &out)
{
    Decode(codePage, bytes, out, true);
}

} // namespace pane::rtf
