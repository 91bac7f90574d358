// A run of text that the reader's recognizer describes goes into the document as described
// chunks, in the run's format, in RTF and in plain text alike; other runs are held.
#include "pane/rtf/PlainText.h"
#include "pane/rtf/RtfReader.h"

#include "tests/support/DocumentChecks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

// Describes the run "list " and nothing else.
class ListWord : public base::TextRecognizer {
public:
    class Text : public base::DescribedText {
    public:
        std::int64_t Length() const override { return 5; }
        void Read(std::int64_t from, std::size_t length, char *out) const override
        {
            std::memcpy(out, std::string_view("list ").substr(std::size_t(from)).data(), length);
        }
    };
    std::vector<base::DescribedStretch> Describe(std::string_view bytes) const override
    {
        if (bytes == "list ")
            return {{std::make_shared<Text>(), 0, 0, 5}};
        return {};
    }
};

TEST(DescribedRun, IsReferredToInRtfAndInPlainText)
{
    const ListWord recognizer;
    struct Case {
        const char *name;
        pane::store::Document document;
        std::u16string text;
        std::size_t described;
    };
    const Case cases[] = {
        {"rtf", *pane::rtf::ReadRtf("{\\rtf1\\ansi {\\b list }\\par other}", &recognizer), u"list \nother", 1},
        {"plain", pane::rtf::ReadPlainText("list \nlist x\n", &recognizer), u"list \nlist x", 1},
        {"none asked", *pane::rtf::ReadRtf("{\\rtf1\\ansi list }"), u"list ", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.document.Text(0, c.document.Length()), c.text);
        EXPECT_EQ(pane::store::DescribedChunks(c.document), c.described);
    }
    // The run keeps its format: bold.
    EXPECT_TRUE(cases[0].document.Formats().Get(cases[0].document.FormatAt(0)).bold);
}

} // namespace
