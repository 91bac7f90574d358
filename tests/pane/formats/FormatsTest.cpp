// Which format a file's bytes, a copy and a paste are in is chosen in one place: a file's bytes
// are sniffed and read in their format, or as text when the RTF reader gives up; the copy is
// offered, and another program's data taken, by the MIME types that stand for each format.
#include "pane/formats/ClipboardFormats.h"
#include "pane/formats/FileFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pane::formats::Format;

// A file's bytes, the format they say they are in, and the text they read as.
struct FileCase {
    const char *name;
    std::string bytes;
    Format sniffed;
    std::u16string text;
};

std::ostream &operator<<(std::ostream &out, const FileCase &c) { return out << c.name; }

class FileFormatChoice : public testing::TestWithParam<FileCase> {};

TEST_P(FileFormatChoice, SniffsTheFormatAndReadsTheText)
{
    EXPECT_EQ(pane::formats::SniffedFormat(GetParam().bytes), GetParam().sniffed);
    EXPECT_EQ(pane::formats::ReadFile(GetParam().bytes).Text(), GetParam().text);
}

// Groups nested so deep, each changing the format, that they would cost more than the file may.
const std::string kGivenUpOn = [] {
    std::string bytes = "{\\rtf1";
    for (int group = 0; group < 20000; ++group)
        bytes += "{\\i{\\i0 ";
    return bytes + "x";
}();

INSTANTIATE_TEST_SUITE_P(
    Files, FileFormatChoice,
    testing::Values(FileCase{"Rtf", "{\\rtf1\\ansi 2 {\\b 3}\\par 5}", Format::kRtf, u"2 3\n5"},
                    FileCase{"Windows1252Text", "Premi\xe8re \x80\r\n2 3", Format::kWindows1252Text, u"Première €\n2 3"},
                    FileCase{"TheMarkAfterTheStart", " {\\rtf1 x}", Format::kWindows1252Text, u" {\\rtf1 x}"},
                    FileCase{"TheMarkInAnotherCase", "{\\RTF1 x}", Format::kWindows1252Text, u"{\\RTF1 x}"},
                    FileCase{"RtfTheReaderGivesUpOn", kGivenUpOn, Format::kRtf,
                             std::u16string(kGivenUpOn.begin(), kGivenUpOn.end())},
                    FileCase{"Empty", "", Format::kWindows1252Text, u""}),
    [](const testing::TestParamInfo<FileCase> &caseInfo) { return std::string(caseInfo.param.name); });

TEST(FileFormatChoice, ABigFilesStartIsReadInTheWholeFilesFormat)
{
    // Cut before its end, the RTF still reads as RTF; the start of RTF the reader gives up on
    // shows nothing rather than a text the whole file will not read as.
    const std::optional<pane::store::Document> start = pane::formats::ReadFileStart("{\\rtf1 2 3 5 7}", 11, 3);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Text(), u"2 3 ");
    EXPECT_FALSE(pane::formats::ReadFileStart(kGivenUpOn, kGivenUpOn.size() - 1, 1));
    EXPECT_FALSE(pane::formats::ReadFileStart("2 3 5 7", 4, 5)) << "shorter than asked for";
}

// A MIME type and the format the copy is offered in under it.
struct OfferCase {
    const char *mimeType;
    std::optional<Format> format;
};

TEST(ClipboardFormatChoice, TheCopyIsOfferedAsUtf8TextAndRtf)
{
    for (const OfferCase &offer : {OfferCase{"text/plain", Format::kUtf8Text}, OfferCase{"text/rtf", Format::kRtf},
                                   OfferCase{"application/rtf", Format::kRtf}, OfferCase{"text/html", std::nullopt},
                                   OfferCase{"text/plain;charset=utf-8", std::nullopt}, OfferCase{"", std::nullopt}})
        EXPECT_EQ(pane::formats::OfferedFormatOf(offer.mimeType), offer.format) << offer.mimeType;
    std::vector<std::string_view> offered;
    for (const pane::formats::ClipboardFormat &format : pane::formats::Offered())
        offered.push_back(format.mimeType);
    EXPECT_EQ(offered, (std::vector<std::string_view>{"text/plain", "text/rtf", "application/rtf"}));
}

TEST(ClipboardFormatChoice, APasteTakesRtfBeforeText)
{
    std::vector<std::pair<std::string_view, Format>> order;
    for (const pane::formats::ClipboardFormat &format : pane::formats::PasteOrder())
        order.emplace_back(format.mimeType, format.format);
    EXPECT_EQ(order, (std::vector<std::pair<std::string_view, Format>>{
                         {"text/rtf", Format::kRtf}, {"application/rtf", Format::kRtf}, {"text/plain", pane::formats::kPastedText}}));
}

std::string Written(Format format, const pane::store::Document &document)
{
    std::string written;
    EXPECT_TRUE(pane::formats::Write(format, document, [&](std::string_view piece) {
        written += piece;
        return true;
    }));
    return written;
}

TEST(FormatWriting, TheCopysFormatsAreWrittenAndRtfReadsBack)
{
    const pane::store::Document document = pane::formats::ReadFile("{\\rtf1\\ansi caf\\'e9\\par 2 3}");
    EXPECT_EQ(Written(Format::kUtf8Text, document), "caf\xC3\xA9\n2 3");
    EXPECT_EQ(pane::formats::Read(Format::kRtf, Written(Format::kRtf, document))->Text(), u"café\n2 3");
}

} // namespace
