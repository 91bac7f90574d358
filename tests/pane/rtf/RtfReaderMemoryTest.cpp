// What reading an RTF file costs in memory: a few times the file's size whatever its shape,
// since runs refer to a format kept once rather than copy it, tables keep alike neighbours
// once, and long runs and names are taken a piece at a time.
#include "pane/rtf/RtfReader.h"
#include "tests/support/CaseName.h"
#include "tests/support/Sanitizer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

// Bytes held from the allocator (memory freed and kept for reuse does not count).
std::int64_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return std::int64_t(info.uordblks + info.hblkhd);
}

// A line of /proc/self/status in bytes; -1 when there is none.
std::int64_t StatusBytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field + ":"))
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    }
    return -1;
}

// Resets the high-water mark of resident memory to its level now, first giving freed memory
// back to the system so that reusing it counts; false where the system cannot.
bool ResetPeak()
{
    malloc_trim(0);
    if (!(std::ofstream("/proc/self/clear_refs") << "5"))
        return false;
    const std::int64_t peak = StatusBytes("VmHWM");
    return peak >= 0 && peak <= StatusBytes("VmRSS") + (1 << 20);
}

struct ShapeCase {
    const char *name;
    std::string (*make)();
    double bound = 3;   // at most this many times the file
    bool read = true;   // false: the reader gives up on it
};

std::ostream &operator<<(std::ostream &out, const ShapeCase &c) { return out << c.name; }

constexpr std::size_t kFileSize = 4 << 20;

// `head`, then `unit` as often as fits in the file's size, then `tail`.
std::string Repeated(const std::string &head, const std::string &unit, const std::string &tail)
{
    std::string rtf = head;
    while (rtf.size() + unit.size() + tail.size() <= kFileSize)
        rtf += unit;
    return rtf + tail;
}

// Runs that alternate two fonts with names as long as a font table allows.
std::string AlternatingLongFontNames()
{
    const std::string longName(255, 'F');
    return Repeated("{\\rtf1\\ansi{\\fonttbl{\\f0 " + longName + "A;}{\\f1 " + longName + "B;}}", "\\f0 ab\\f1 cd", "}");
}

// Bold on and off at every other character.
std::string AlternatingBold() { return Repeated("{\\rtf1\\ansi ", "{\\b a}b", "}"); }

std::string EmptyColorEntries() { return Repeated("{\\rtf1{\\colortbl", ";", "}\\cf1 x}"); }

// No two neighbouring entries alike.
std::string AlternatingColorEntries() { return Repeated("{\\rtf1{\\colortbl", ";\\red;", "}\\cf1 x}"); }

std::string EndlessFontName() { return Repeated("{\\rtf1{\\fonttbl{\\f0 ", "A", ";}}\\f0 x}"); }

std::string LongRunInCodePage1251() { return Repeated("{\\rtf1\\ansi\\ansicpg1251 ", "\xc6\xe8\xeb\xe8 ", "}"); }

// Font after font, each with a number of its own and a short name.
std::string ManyNamedFonts()
{
    std::string rtf = "{\\rtf1{\\fonttbl";
    for (int number = 0; rtf.size() < kFileSize; ++number)
        rtf += "\\f" + std::to_string(number) + " a;";
    return rtf + "}\\f1 x}";
}

// A new format every few bytes (sizes and colours in turns of coprime lengths), each naming
// a font with a name as long as a font table allows.
std::string ManyFormatsOfALongFontName()
{
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 " + std::string(255, 'F') + ";}}{\\colortbl;";
    for (int red = 1; red <= 255; ++red)
        rtf += "\\red" + std::to_string(red) + ";";
    rtf += "}\\f0 ";
    for (int n = 0; rtf.size() < kFileSize; ++n)
        rtf += "\\fs" + std::to_string(n % 32767 + 1) + "\\cf" + std::to_string(n % 255 + 1) + " a";
    return rtf + "}";
}

// A different code page before each character, most of which iconv does not know.
std::string ManyCodePages()
{
    std::string rtf = "{\\rtf1 ";
    for (int codePage = 1; rtf.size() < kFileSize; ++codePage)
        rtf += "\\ansicpg" + std::to_string(codePage) + " a";
    return rtf + "}";
}

// Groups in groups, unclosed: each changes nothing, and costs nothing.
std::string DeepGroups() { return Repeated("{\\rtf1 ", "{", "x"); }

// Groups in groups, unclosed, each changing the format: an entry each, up to a bound, where the
// reader gives up.
std::string DeepChangingGroups() { return Repeated("{\\rtf1 ", "{\\i{\\i0 ", "x"); }

// The same with a paragraph of many tab stops, which each entry copies.
std::string DeepChangingGroupsWithTabs()
{
    std::string head = "{\\rtf1 ";
    for (int stop = 1; stop <= 64; ++stop)
        head += "\\tx" + std::to_string(stop * 100);
    return Repeated(head, "{\\li1{\\li2 ", "x");
}

const ShapeCase kNestingShapes[] = {{"DeepGroups", DeepGroups},
                                    {"DeepChangingGroups", DeepChangingGroups, 3, false},
                                    {"DeepChangingGroupsWithTabs", DeepChangingGroupsWithTabs, 3, false}};

const ShapeCase kFormattingShapes[] = {{"AlternatingLongFontNames", AlternatingLongFontNames},
                                       {"AlternatingBold", AlternatingBold}};

const ShapeCase kTableAndRunShapes[] = {{"EmptyColorEntries", EmptyColorEntries},
                                        {"AlternatingColorEntries", AlternatingColorEntries},
                                        {"EndlessFontName", EndlessFontName},
                                        {"LongRunInCodePage1251", LongRunInCodePage1251},
                                        {"ManyCodePages", ManyCodePages},
                                        // An entry and its place in the index cost tens of bytes.
                                        {"ManyNamedFonts", ManyNamedFonts, 7},
                                        // A format costs tens of bytes, its font's name nothing.
                                        {"ManyFormatsOfALongFontName", ManyFormatsOfALongFontName, 5}};

class RtfReaderMemory : public testing::TestWithParam<ShapeCase> {};

TEST_P(RtfReaderMemory, HoldsAFewTimesTheFileWhateverTheFormatting)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own accounts";
    const std::string file = GetParam().make();
    const std::int64_t before = AllocatedBytes();
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(file);
    const std::int64_t held = AllocatedBytes() - before;
    ASSERT_TRUE(document.has_value());
    EXPECT_LE(document->Formats().Size(), 3u) << "each format is kept once";
    RecordProperty("held_per_file_byte", std::to_string(double(held) / double(file.size())));
    EXPECT_LT(double(held), 3.0 * double(file.size())) << held << " bytes held for a file of " << file.size();
}

INSTANTIATE_TEST_SUITE_P(Files, RtfReaderMemory, testing::ValuesIn(kFormattingShapes), CaseName());

class RtfReaderPeakMemory : public testing::TestWithParam<ShapeCase> {};

TEST_P(RtfReaderPeakMemory, NeverRisesPastAFewTimesTheFile)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own accounts";
    const std::string file = GetParam().make();
    if (!ResetPeak())
        GTEST_SKIP() << "no resettable high-water mark of memory";
    const std::int64_t before = StatusBytes("VmRSS");
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(file);
    const std::int64_t peak = StatusBytes("VmHWM") - before;
    ASSERT_EQ(document.has_value(), GetParam().read);
    RecordProperty("peak_per_file_byte", std::to_string(double(peak) / double(file.size())));
    EXPECT_LT(double(peak), GetParam().bound * double(file.size())) << peak << " bytes at the peak for a file of " << file.size();
}

INSTANTIATE_TEST_SUITE_P(Formatting, RtfReaderPeakMemory, testing::ValuesIn(kFormattingShapes), CaseName());
INSTANTIATE_TEST_SUITE_P(TablesAndRuns, RtfReaderPeakMemory, testing::ValuesIn(kTableAndRunShapes), CaseName());
INSTANTIATE_TEST_SUITE_P(Nesting, RtfReaderPeakMemory, testing::ValuesIn(kNestingShapes), CaseName());

} // namespace
