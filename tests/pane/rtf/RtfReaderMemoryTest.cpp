// What a read RTF file holds in memory: a few times the file's size whatever its formatting,
// since runs refer to a format kept once rather than copy it.
#include "pane/rtf/RtfReader.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

namespace {

// Bytes held from the allocator (memory freed and kept for reuse does not count).
std::int64_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return std::int64_t(info.uordblks + info.hblkhd);
}

struct ShapeCase {
    const char *name;
    std::string (*make)();
};

std::ostream &operator<<(std::ostream &out, const ShapeCase &c) { return out << c.name; }

constexpr std::size_t kFileSize = 4 << 20;

// Runs that alternate two fonts with names as long as a font table allows.
std::string AlternatingLongFontNames()
{
    const std::string longName(255, 'F');
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 " + longName + "A;}{\\f1 " + longName + "B;}}";
    while (rtf.size() < kFileSize)
        rtf += "\\f0 ab\\f1 cd";
    return rtf + "}";
}

// Bold on and off at every other character.
std::string AlternatingBold()
{
    std::string rtf = "{\\rtf1\\ansi ";
    while (rtf.size() < kFileSize)
        rtf += "{\\b a}b";
    return rtf + "}";
}

class RtfReaderMemory : public testing::TestWithParam<ShapeCase> {};

TEST_P(RtfReaderMemory, HoldsAFewTimesTheFileWhateverTheFormatting)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own accounts";
#endif
    const std::string file = GetParam().make();
    const std::int64_t before = AllocatedBytes();
    const std::optional<pane::store::Document> document = pane::rtf::ReadRtf(file);
    const std::int64_t held = AllocatedBytes() - before;
    ASSERT_TRUE(document.has_value());
    EXPECT_LE(document->Formats().Size(), 3u) << "each format is kept once";
    RecordProperty("held_per_file_byte", std::to_string(double(held) / double(file.size())));
    EXPECT_LT(double(held), 3.0 * double(file.size())) << held << " bytes held for a file of " << file.size();
}

INSTANTIATE_TEST_SUITE_P(Files, RtfReaderMemory,
                         testing::Values(ShapeCase{"AlternatingLongFontNames", AlternatingLongFontNames},
                                         ShapeCase{"AlternatingBold", AlternatingBold}),
                         [](const testing::TestParamInfo<ShapeCase> &caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
