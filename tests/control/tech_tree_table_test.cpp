// The built-in requirement table and the questions that read only the table:
// its rows by kind, a row's producer, and what a producer offers.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "control/tech/tech_tree.h"

namespace {

// Checks the table itself first and then the three lookups that read it. The first test walks the
// rows up to the closing id 0 and proves that ids are unique and kinds lie in 1 to 6.
// Find_Requirement_Row and GetProducerOf are then asked for the same ids, known and absent, and
// ListProductsOf is asked the other way round, from producer to products.
TEST(TechTreeTable, HoldsItsRowsByKindClosedByIdZero) {
    i32 byKind[7] = {};
    std::set<i32> ids;
    i32 n = 0;
    for (; RequirementTable[n].id != 0; ++n) {
        const RequirementRow& row = RequirementTable[n];
        // These must stop the test, not merely report, because kind is used as an index into
        // byKind just below.
        ASSERT_GE(row.kind, 1);
        ASSERT_LE(row.kind, 6);
        ++byKind[row.kind];
        EXPECT_TRUE(ids.insert(row.id).second) << "twice: " << row.id;
        // Spells are the only rows without a producer; every other kind must name one.
        if (row.kind == REQ_KIND_SPELL) {
            EXPECT_EQ(row.producer, 0) << row.id;
            EXPECT_TRUE(row.id >= 2000 && row.id <= 2999) << row.id;
        } else {
            EXPECT_NE(row.producer, 0) << row.id;
        }
        if (row.kind == REQ_KIND_RESEARCH)
            EXPECT_TRUE(row.id >= 20000 && row.id <= 20999) << row.id;
    }
    EXPECT_EQ(n, REQUIREMENT_ROWS);
    // Entry 0 stays empty because kinds start at 1. The rest add up to 215 rows, so the last index
    // is 214, which the next test looks up as id 2325.
    const std::vector<i32> expected = {0, 25, 64, 8, 44, 6, 68};
    EXPECT_EQ(std::vector<i32>(byKind, byKind + 7), expected);
}

TEST(TechTreeTable, FindsRowsWithTheirPlaceAndProducer) {
    struct Case {
        i32 id;
        i32 index;
        u8 kind;
        i32 producer;
        std::vector<i32> required, researches;
    };
    const std::vector<Case> cases = {
        {1555, 0, 1, 1127, {}, {}},
        {1546, 3, 2, 1555, {1549}, {}},
        {1503, 45, 1, 1515, {1511, 1508}, {}},
        {1024, 66, 5, 1026, {1528}, {}},
        {2751, 103, 4, 0, {}, {20037}},
        {2451, 110, 4, 0, {}, {}},
        {20000, 122, 6, 1527, {}, {}},
        {2325, 214, 4, 0, {}, {20016}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        i32 index = -1;
        const RequirementRow* row = Find_Requirement_Row(c.id, &index);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(index, c.index);
        std::vector<i32> required, researches;
        for (i32 k = 0; k < REQUIREMENT_LIST; ++k) {
            // Zero marks an unused list entry, so only the filled ones are compared, in their
            // order.
            if (row->required[k]) required.push_back(row->required[k]);
            if (row->researches[k]) researches.push_back(row->researches[k]);
        }
        EXPECT_EQ(required, c.required);
        EXPECT_EQ(researches, c.researches);
        u8 kind = 0;
        EXPECT_EQ(GetProducerOf(c.id, &kind), c.producer);
        EXPECT_EQ(kind, c.kind);
    }
    // For an absent id, 0 included, the index keeps the caller's -1, but GetProducerOf does
    // overwrite kind, turning the 9 into 0.
    for (i32 id : {0, 1131, 1500, 20500, 21001}) {
        i32 index = -1;
        EXPECT_EQ(Find_Requirement_Row(id, &index), nullptr) << id;
        EXPECT_EQ(index, -1);
        u8 kind = 9;
        EXPECT_EQ(GetProducerOf(id, &kind), 0);
        EXPECT_EQ(kind, 0);
    }
}

TEST(TechTreeTable, ListsAProducersProductsOfAKindInTableOrder) {
    struct Case {
        i32 producer;
        u8 kind;
        i32 capacity;
        std::vector<i32> products;
    };
    // The same producer and kind are asked with capacity 3 and 20: the first gets the leading 3 of
    // 16 products and still succeeds. Capacity 0 or no matching row gives 0 and a count of 0.
    const std::vector<Case> cases = {
        {1555, 2, 3, {1541, 1546, 1542}},
        // The command centre also trains the monk.
        {1555,
         2,
         20,
         {1541, 1546, 1542, 1540, 1552, 1553, 1544, 1543, 1549, 1539, 1538, 1537, 1545, 1536, 1547,
          1124}},
        {1555, 1, 20, {1548}},
        {1001, 5, 20, {1002, 1051}},
        {1524, 3, 2, {1519, 1521}},
        {1555, 2, 0, {}},
        {1555, 6, 20, {}},
        {0, 2, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.producer);
        // One element more than the capacity, all -1, so that out[count] can be read even when the
        // list is full and shows a write past the end.
        std::vector<i32> out(static_cast<std::size_t>(c.capacity) + 1, -1);
        i32 count = -1;
        EXPECT_EQ(ListProductsOf(c.producer, c.kind, out.data(), c.capacity, &count),
                  c.products.empty() ? 0 : 1);
        ASSERT_EQ(count, static_cast<i32>(c.products.size()));
        EXPECT_EQ(std::vector<i32>(out.begin(), out.begin() + count), c.products);
        EXPECT_EQ(out[static_cast<std::size_t>(count)], -1) << "nothing past the count";
    }
}

}  // namespace
