/*
 * Builds a document from Windows-1252 bytes, minus one final line ending.
 */
#include "PlainText.h"

#include "DocumentBuilder.h"

namespace rtf {

pane::Document ReadPlainText(std::string_view bytes)
{
    // CR LF is tested first so that the pair counts as one ending.
    if (bytes.ends_with("\r\n"))
        bytes.remove_suffix(2);
    else if (bytes.ends_with('\r') || bytes.ends_with('\n'))
        bytes.remove_suffix(1);
    pane::DocumentBuilder builder;
    builder.AppendWindows1252Lines(bytes, pane::FormatTable::kPaneFormat);
    return builder.Finish();
}

} // namespace rtf
