// libFuzzer target: any bytes load without a crash, an overread or a hang, into a document
// that keeps its invariants, and whatever the RTF reader accepts is written back so that it
// reads the same again.
#include "pane/formats/FileFormat.h"
#include "pane/rtf/RtfReader.h"
#include "pane/rtf/RtfWriter.h"
#include "tests/support/DocumentChecks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const pane::store::Document loaded = pane::formats::ReadFile(bytes);
    loaded.CheckInvariants();
    const std::optional<pane::store::Document> again = pane::rtf::ReadRtf(pane::rtf::WriteRtf(loaded));
    if (!again || !pane::store::SameContent(*again, loaded)) {
        std::fputs("the document written back does not read the same\n", stderr);
        std::abort();
    }
    return 0;
}
