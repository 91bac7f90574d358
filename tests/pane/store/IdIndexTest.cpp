// The index that finds formats and fonts by what they are: every id added is found again, and
// no other, whatever its hashes have in common.
#include "pane/store/IdIndex.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HashCase {
    const char *name;
    std::size_t (*hashOf)(std::uint32_t key);
    std::uint32_t keys;
};

std::ostream &operator<<(std::ostream &out, const HashCase &c) { return out << c.name; }

class IdIndexFinds : public testing::TestWithParam<HashCase> {};

// Keys are entries of a table; an id is the key's place in it.
TEST_P(IdIndexFinds, EveryIdAddedAndNoOther)
{
    std::vector<std::uint32_t> table;
    pane::store::IdIndex index;
    const auto idOf = [&](std::uint32_t key) {
        return index.Find(GetParam().hashOf(key), [&](std::uint32_t id) { return table[id] == key; });
    };
    for (std::uint32_t key = 0; key < GetParam().keys; ++key) {
        ASSERT_FALSE(idOf(key).has_value()) << key;
        index.Add(GetParam().hashOf(key), std::uint32_t(table.size()));
        table.push_back(key);
    }
    for (std::uint32_t key = 0; key < GetParam().keys; ++key)
        ASSERT_EQ(idOf(key), key);
    EXPECT_FALSE(idOf(GetParam().keys).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Hashes, IdIndexFinds,
    testing::Values(HashCase{"Sequential", [](std::uint32_t key) { return std::size_t(key); }, 100000},
                    // Font numbers a power of two apart: alike in every low bit.
                    HashCase{"PowerOfTwoApart", [](std::uint32_t key) { return std::size_t(key) << 20; }, 100000},
                    // Alike in the low 32 bits, apart only above them.
                    HashCase{"ApartAbove32Bits", [](std::uint32_t key) { return std::size_t(key) << 32 | 7; }, 2000},
                    HashCase{"AllTheSame", [](std::uint32_t) { return std::size_t(42); }, 2000}),
    CaseName());

} // namespace
