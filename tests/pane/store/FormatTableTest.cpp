// A document's formats: each kept once, and a family name once however many formats name it.
#include "pane/store/FormatTable.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatTable, KeepsAFamilyNameOnceForEveryFormatThatNamesIt)
{
    pane::store::FormatTable table;
    std::vector<pane::store::FormatId> ids;
    for (int halfPoints = 1; halfPoints <= 1000; ++halfPoints) {
        pane::store::CharFormat format;
        format.family = std::u16string(255, u'F');   // a copy of its own each time, as a reader makes it
        format.halfPoints = halfPoints;
        ids.push_back(table.Intern(format));
    }
    EXPECT_EQ(table.Size(), 1001u);
    for (const pane::store::FormatId id : ids) {
        EXPECT_EQ(table.Get(id).family.Name(), std::u16string(255, u'F'));
        EXPECT_EQ(&table.Get(id).family.Name(), &table.Get(ids.front()).family.Name()) << "one name, shared";
    }
}

} // namespace
