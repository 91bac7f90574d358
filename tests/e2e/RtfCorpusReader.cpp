// Reads each RTF file named on the command line as the pane reads it, and writes what it read:
// its text as the pane shows it, in UTF-8, a paragraph's bullet and a tab before its text
// (OUT/N.txt) and the file the pane would save (OUT/N.rtf), N being the file's
// place in the list. Prints a line a file: its size, the read's time in microseconds and the
// memory its read rose to above what the process held before (VmHWM, bytes; -1 where the
// system keeps no resettable mark).
#include "pane/formats/FileFormat.h"
#include "pane/rtf/RtfWriter.h"
#include "pane/rtf/Utf8Writer.h"
#include "pane/store/DocumentBuilder.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::int64_t StatusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(prefix))
            return std::stoll(line.substr(prefix.size())) * 1024;
    }
    return -1;
}

// The high-water mark of resident memory brought down to what the process holds now.
bool ResetPeak()
{
    malloc_trim(0);
    return bool(std::ofstream("/proc/self/clear_refs") << "5");
}

// The text as the pane shows it: each bulleted paragraph's bullet before it.
pane::store::Document Shown(const pane::store::Document &document)
{
    const std::u16string text = document.Text();
    std::u16string shown;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        if (const char16_t bullet = document.ParagraphFormatAt(pane::Position(start)).bullet) {
            shown += bullet;
            shown += u'\t';
        }
        shown.append(text, start, end - start + (end < text.size() ? 1 : 0));
        start = end + 1;
    }
    pane::store::DocumentBuilder builder;
    builder.Append(shown, pane::store::FormatTable::kPaneFormat);
    return builder.Finish();
}

bool WriteFile(const std::string &name, const std::string &bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    return bool(out);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fputs("usage: rtf_corpus_reader OUT FILE...\n", stderr);
        return 2;
    }
    const std::string out = argv[1];
    // The pane's font as the window gives it, so that the saved files are the program's.
    const pane::rtf::PaneFont paneFont{u"Liberation Sans", 0, 17};
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const bool resettable = ResetPeak();
        const std::int64_t before = StatusBytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        const pane::store::Document document = pane::formats::ReadFile(bytes);
        const auto took = std::chrono::steady_clock::now() - start;
        const std::int64_t peak = resettable ? StatusBytes("VmHWM") - before : -1;
        std::string text;
        pane::rtf::WriteUtf8(Shown(document), [&](std::string_view piece) {
            text.append(piece);
            return true;
        });
        const std::string name = out + "/" + std::to_string(i - 2);
        if (!WriteFile(name + ".txt", text) || !WriteFile(name + ".rtf", pane::rtf::WriteRtf(document, paneFont))) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return 1;
        }
        std::printf("%zu\t%lld\t%lld\n", bytes.size(),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()),
                    static_cast<long long>(peak));
    }
    return 0;
}
