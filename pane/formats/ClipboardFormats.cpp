/*
 * Flattens the MIME types that each format declares into lists pairing a type with its format. One
 * order serves offering a copy, the other choosing what to paste, and the lookup by type searches
 * the offered list, so it finds nothing that is not offered.
 */
#include "pane/formats/ClipboardFormats.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace pane::formats {
namespace {

// Every MIME type of each format, in the order of the formats.
std::vector<ClipboardFormat> UnderEachMimeType(std::initializer_list<Format> inOrder)
{
    // {kRtf, kUtf8Text} gives text/rtf, application/rtf, text/plain: a format's own types stay
    // together, in its table's order.
    std::vector<ClipboardFormat> formats;
    for (const Format format : inOrder) {
        for (const std::string_view mimeType : MimeTypesOf(format))
            formats.push_back({mimeType, format});
    }
    return formats;
}

} // namespace

std::span<const ClipboardFormat> Offered()
{
    // Built on the first call and kept, so the span returned stays valid.
    static const std::vector<ClipboardFormat> offered = UnderEachMimeType({Format::kUtf8Text, Format::kRtf});
    return offered;
}

std::optional<Format> OfferedFormatOf(std::string_view mimeType)
{
    // The match is exact: a type with a parameter added, such as a charset, finds nothing.
    const std::span<const ClipboardFormat> offered = Offered();
    const auto found = std::find_if(offered.begin(), offered.end(),
                                    [&](const ClipboardFormat &format) { return format.mimeType == mimeType; });
    if (found == offered.end())
        return std::nullopt;
    return found->format;
}

std::span<const ClipboardFormat> PasteOrder()
{
    static const std::vector<ClipboardFormat> order = UnderEachMimeType({Format::kRtf, Format::kUtf8Text});
    return order;
}

} // namespace pane::formats
