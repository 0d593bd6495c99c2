// The hero item tables the stores run on: the twelve hero kinds that carry
// special items, the six special weapons, and a store filled through them.
#include <gtest/gtest.h>

#include <cstring>

#include "units/unit/hero_item_inventory.h"
#include "units/unit/hero_kinds.h"
#include "units/weapon/special_weapons.h"

namespace {

// Hero_Item_Hooks is global, so it is saved before each test and put back afterwards for the other
// tests of the program.
class HeroItemTables : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Hero_Item_Hooks;
        // Wiped first, so that the lookups rest on the hook set here and on what
        // Install_Special_Weapons provides.
        Hero_Item_Hooks = {};
        Hero_Item_Hooks.heroKindIndex = Hero_Kind_Table_Index;
        Install_Special_Weapons();
    }
    void TearDown() override { Hero_Item_Hooks = saved; }
    HeroItemHooks saved;
};

TEST_F(HeroItemTables, HeroKindIndexesRoundTripAndStrangersGetThirteen) {
    // Listed in table order, which is not id order. Indexes start at 1, so heroes[0], 1055, has
    // index 1 and 1042 has index 12.
    const i32 heroes[] = {1055, 1058, 1067, 1061, 1073, 1009, 1018, 1012, 1030, 1027, 1045, 1042};
    for (i32 i = 1; i <= 12; ++i) {
        EXPECT_EQ(GetHeroIdByKindIndex(i), heroes[i - 1]) << i;
        EXPECT_EQ(GetHeroKindIndex(heroes[i - 1]), i) << i;
    }
    // 1003 and 1078 are hero kinds too, but they carry no special items and so get the same answer
    // as an unknown id.
    for (i32 id : {-1, 0, 1003, 1078, 2030}) EXPECT_EQ(GetHeroKindIndex(id), NO_HERO_KIND) << id;
    for (i32 i : {-1, 0, 13}) EXPECT_EQ(GetHeroIdByKindIndex(i), 0) << i;
}

TEST_F(HeroItemTables, SpecialWeaponsMatchTheirItemsByWeaponAndFlags) {
    const struct {
        i32 item, weapon, flags;
    } rows[] = {{6, 2009, 0xd030}, {3, 2012, 0x21504}, {1, 2030, 0x2001},
                {4, 2055, 0x4080}, {5, 2067, 0x14008}, {2, 2073, 0x2042}};
    for (const auto& r : rows) {
        i32 weapon = -1, flags = -1;
        EXPECT_EQ(GetSpecialWeaponOfItem(r.item, &weapon, &flags), 1) << r.item;
        EXPECT_EQ(weapon, r.weapon);
        EXPECT_EQ(flags, r.flags);
        EXPECT_EQ(GetItemOfSpecialWeapon(r.weapon, r.flags), r.item);
        // The same weapon without its hero's flag word is no special item.
        EXPECT_EQ(GetItemOfSpecialWeapon(r.weapon, 0), 0);
    }
    for (i32 item : {0, 7, -6, 12001}) {
        // Starting from -1 shows that a failed lookup still writes both outputs, setting them to
        // 0.
        i32 weapon = -1, flags = -1;
        EXPECT_EQ(GetSpecialWeaponOfItem(item, &weapon, &flags), 0) << item;
        EXPECT_EQ(weapon, 0);
        EXPECT_EQ(flags, 0);
    }
}

TEST_F(HeroItemTables, AStoreTakesFivePerHeroAndSharesRowZero) {
    HeroItemInventory inv{};
    inv.Clear();
    EXPECT_EQ(inv.Add(1003, 1), 1) << "no item hero: the shared row";
    EXPECT_EQ(inv.items[0][0], 1);
    EXPECT_EQ(inv.Add(1027, 7), 0) << "no special item";
    for (i32 item = 1; item <= 5; ++item) EXPECT_EQ(inv.Add(1027, item), 1);
    // A copy taken when the row is full, so the byte comparison proves that the refused sixth item
    // changed nothing at all.
    const HeroItemInventory before = inv;
    EXPECT_EQ(inv.Add(1027, 6), 0) << "a sixth for the row";
    EXPECT_EQ(std::memcmp(&before, &inv, sizeof inv), 0);
    // One item in the shared row plus five for 1027. That hero is tenth in the table, so its fifth
    // item lies at items[10][4].
    EXPECT_EQ(inv.Count(), 6);
    EXPECT_EQ(inv.items[10][4], 5);
}

}  // namespace
