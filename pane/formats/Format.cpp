/*
 * Sends each read or write to the function for its format through one constant table, indexed by
 * the enumeration's value. Read, Write and MimeTypesOf fetch their row through the same checked
 * lookup, and the first two also check that the row has the function they are about to call.
 */
#include "pane/formats/Format.h"

#include "base/Invariant.h"
#include "pane/rtf/PlainText.h"
#include "pane/rtf/RtfReader.h"
#include "pane/rtf/Utf8Writer.h"

#include <array>

namespace pane::formats {
namespace {

using Reader = std::optional<store::Document> (*)(std::string_view bytes, const base::TextRecognizer *recognizer);
using Writer = bool (*)(const store::Document &document, const rtf::RtfSink &sink, const rtf::PaneFont &paneFont);

// What each format is, in the order of the enumeration: null where the pane does not read or
// write it.
struct Traits {
    Format format;
    Reader read;
    Writer write;
    // Empty for a format with no place on a clipboard, which then adds nothing to the lists built
    // from these.
    std::span<const std::string_view> mimeTypes;
};

constexpr std::array<std::string_view, 2> kRtfMimeTypes{"text/rtf", "application/rtf"};
constexpr std::array<std::string_view, 1> kTextMimeTypes{"text/plain"};

// Rows must follow the enumeration: kUtf8Text is 2, so it takes the third. Were kFormatCount
// raised without a new row, the last would be zeros, its format reading as kRtf, and the check in
// TraitsOf would catch it.
constexpr std::array<Traits, kFormatCount> kTraits{{
    {Format::kRtf, rtf::ReadRtf,
     [](const store::Document &document, const rtf::RtfSink &sink, const rtf::PaneFont &paneFont) {
         return rtf::WriteRtf(document, sink, paneFont);
     },
     kRtfMimeTypes},
    {Format::kWindows1252Text,
     [](std::string_view bytes, const base::TextRecognizer *recognizer) {
         // The result always holds a document, which lets ReadFile dereference its fallback read
         // unchecked.
         return std::optional<store::Document>(rtf::ReadPlainText(bytes, recognizer));
     },
     nullptr, {}},
    {Format::kUtf8Text, nullptr,
     [](const store::Document &document, const rtf::RtfSink &sink, const rtf::PaneFont &) {
         // Plain text names no font, so the pane's is ignored.
         return rtf::WriteUtf8(document, sink);
     },
     kTextMimeTypes},
}};

const Traits &TraitsOf(Format format)
{
    const Traits &traits = kTraits[std::size_t(format)];
    QUORVANE_INVARIANT(traits.format == format);
    return traits;
}

} // namespace

std::optional<store::Document> Read(Format format, std::string_view bytes, const base::TextRecognizer *recognizer)
{
    const Reader read = TraitsOf(format).read;
    QUORVANE_INVARIANT(read != nullptr);
    return read(bytes, recognizer);
}

bool Write(Format format, const store::Document &document, const rtf::RtfSink &sink, const rtf::PaneFont &paneFont)
{
    const Writer write = TraitsOf(format).write;
    QUORVANE_INVARIANT(write != nullptr);
    return write(document, sink, paneFont);
}

std::span<const std::string_view> MimeTypesOf(Format format)
{
    return TraitsOf(format).mimeTypes;
}

} // namespace pane::formats
