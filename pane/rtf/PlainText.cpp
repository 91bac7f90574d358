#include "pane/rtf/PlainText.h"

#include "pane/store/DocumentBuilder.h"

namespace pane::rtf {

store::Document ReadPlainText(std::string_view bytes, const base::TextRecognizer *recognizer)
{
    if (bytes.ends_with("\r\n"))
        bytes.remove_suffix(2);
    else if (bytes.ends_with('\r') || bytes.ends_with('\n'))
        bytes.remove_suffix(1);
    store::DocumentBuilder builder;
    builder.DescribeWith(recognizer);
    // Loaded as its text, every character of it: nothing of a file that is no RTF is dropped.
    builder.AppendWindows1252Lines(bytes, store::FormatTable::kPaneFormat);
    return builder.Finish();
}

} // namespace pane::rtf
