/*
 * Builds a document from Windows-1252 bytes by cutting them at control characters and passing the
 * pieces between to the builder.
 */
#include "pane/rtf/PlainText.h"

#include "pane/rtf/ControlCharacters.h"

#include "pane/store/DocumentBuilder.h"

namespace pane::rtf {

store::Document ReadPlainText(std::string_view bytes, const base::TextRecognizer *recognizer)
{
    // CR LF is tested first so that both bytes go as one line end; only one end goes, so "a\n\n"
    // keeps its first.
    if (bytes.ends_with("\r\n"))
        bytes.remove_suffix(2);
    else if (bytes.ends_with('\r') || bytes.ends_with('\n'))
        bytes.remove_suffix(1);
    store::DocumentBuilder builder;
    builder.DescribeWith(recognizer);
    // Control characters other than tabs and line ends are left out.
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t control = NextControlCharacter(bytes, at, false);
        builder.AppendWindows1252Lines(bytes.substr(at, control - at), store::FormatTable::kPaneFormat);
        at = control + 1;
    }
    return builder.Finish();
}

} // namespace pane::rtf
