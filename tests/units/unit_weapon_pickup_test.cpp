// A unit adding weapons to its set, picking up and dropping the weapons that
// lie on the map, and the hero item slots and the notice that go with them.
#include <string>
#include <vector>

#include "engine/memory/heap.h"
#include "tests/units/weapon_set_fixture.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/unit_ops_hooks.h"
#include "world/map/msg_table.h"
#include "world/world_hooks.h"

namespace weapon_set_test {
namespace {

constexpr i32 LOCAL_TEAM = 1;
// A weapon that is no map object: a refused one is freed at once.
constexpr i32 PLAIN_WEAPON = 2015;

class UnitWeapons : public MapWeaponEnv {
  protected:
    void SetUp() override {
        MapWeaponEnv::SetUp();
        Define_Weapon({2010});
        Define_Weapon({.id = 2011, .kind = 2});
        Define_Armed(1005, {{0, 2010}});
        Define_Armed(1003, {{0, 2010}});  // a hero kind
        Define_Armed(1007, {});           // a set without a primary weapon
        Unit_Ops_Hooks = {};
        World_Hooks.LocalTeam = [] { return LOCAL_TEAM; };
        Shown.clear();
        Map_Message_Hooks.showMessageText = [](const char* text, i32 owner) {
            Shown.push_back(std::to_string(owner) + ": " + text);
        };
        Hero_Item_Hooks.specialWeaponName = [](i32 id) {
            return id == 2011 ? "Flame Blade" : "Unknown Weapon";
        };
        Unit_Ops_Hooks.getErrorMsg = [](i32 id) { return id == 28227 ? Text : nullptr; };
        Text = "%s picked up";
    }
    void TearDown() override {
        Unit_Ops_Hooks = {};
        Hero_Item_Hooks = {};
        Map_Message_Hooks = {};
        World_Hooks.LocalTeam = nullptr;
        MapWeaponEnv::TearDown();
    }
    static OpenUnit* Make(i32 kind, i32 team = LOCAL_TEAM) {
        auto* u = new OpenUnit(static_cast<u16>(kind));
        u->SetTeamIndex(team);
        return u;
    }
    static Attacker* Set_Of(Unit* u) {
        return static_cast<Attacker*>(static_cast<WeaponSet*>(u->GetAttacker()));
    }
    static inline std::vector<std::string> Shown;
    static inline const char* Text = nullptr;
};

TEST_F(UnitWeapons, AWeaponAddedByIdTakesAFreeSlotAndCountsAsAnItem) {
    OpenUnit* u = Make(1005);
    EXPECT_EQ(u->AddWeaponById(2011, 0x20), 1);
    ASSERT_NE(Set_Of(u)->WeaponAt(1), nullptr);
    EXPECT_EQ(Set_Of(u)->WeaponAt(1)->ID(), 2011);
    EXPECT_EQ(Set_Of(u)->WeaponAt(1)->GetOwner(), u);
    EXPECT_EQ(u->GetItemCount(2011), 1);
}

// The team equips a new hero with its items' weapons through the seam the
// weapon set fills.
TEST_F(UnitWeapons, TheTeamsHeroItemsAddTheirWeaponsById) {
    OpenUnit* hero = Make(1003);
    ASSERT_NE(Hero_Item_Hooks.addWeaponById, nullptr);
    EXPECT_EQ(Hero_Item_Hooks.addWeaponById(hero, 2011, 0x20), 1);
    ASSERT_NE(Set_Of(hero)->WeaponAt(1), nullptr);
    EXPECT_EQ(Set_Of(hero)->WeaponAt(1)->ID(), 2011);
    EXPECT_EQ(hero->GetItemCount(2011), 1);
    for (i32 i = 2; i < ATTACKER_SLOTS; ++i) ASSERT_EQ(hero->AddWeaponById(2011, 0), 1);
    EXPECT_EQ(Hero_Item_Hooks.addWeaponById(hero, 2011, 0), 0);
}

// Game objects live on the game's heap: a refused weapon that is not
// deleted again stays a used block there.
TEST_F(UnitWeapons, ARefusedWeaponIsFreedAndNothingChanges) {
    Define_Weapon({PLAIN_WEAPON});
    OpenUnit* noPrimary = Make(1007);
    ASSERT_NE(noPrimary->GetAttacker(), nullptr);
    u32 blocks = Mem_Get_Used_Blocks();
    EXPECT_EQ(noPrimary->AddWeaponById(PLAIN_WEAPON, 0), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
    EXPECT_EQ(noPrimary->GetItemCount(PLAIN_WEAPON), 0);

    OpenUnit* full = Make(1005);
    for (i32 i = 1; i < ATTACKER_SLOTS; ++i) ASSERT_EQ(full->AddWeaponById(PLAIN_WEAPON, 0), 1);
    blocks = Mem_Get_Used_Blocks();
    EXPECT_EQ(full->AddWeaponById(PLAIN_WEAPON, 0), 0);
    EXPECT_EQ(Mem_Get_Used_Blocks(), blocks);
    EXPECT_EQ(Set_Of(full)->GetCount(), ATTACKER_SLOTS);

    Unit_Hooks.createAttacker = nullptr;
    OpenUnit* unarmed = Make(1005);
    EXPECT_EQ(unarmed->AddWeaponById(PLAIN_WEAPON, 0), 0);
    EXPECT_EQ(unarmed->CanPickupWeapon(), 0);
    EXPECT_EQ(unarmed->HasUsableWeapon(), 0);
    VisualWeapon* lying = Lying(2011);
    EXPECT_EQ(unarmed->PickupWeapon(lying), 0);
    EXPECT_EQ(unarmed->DropWeapon(), 0);
    EXPECT_EQ(lying->IsInserted(), 1);
}

TEST_F(UnitWeapons, AHerosMapWeaponTakesAnItemSlotByItsIndex) {
    OpenUnit* hero = Make(1003);
    auto* found = new VisualWeapon(2011);
    EXPECT_EQ(hero->AddWeaponObject(found), 1);
    EXPECT_EQ(hero->GetItemAt(0), found->InstanceIndex());
    EXPECT_EQ(hero->GetItemCount(2011), 1);  // the slot, not a count

    OpenUnit* plain = Make(1005);
    auto* other = new VisualWeapon(2011);
    EXPECT_EQ(plain->AddWeaponObject(other), 1);
    EXPECT_NE(plain->GetItemAt(0), other->InstanceIndex());
    EXPECT_EQ(plain->GetItemCount(2011), 1);
}

TEST_F(UnitWeapons, AUnitPicksUpAndDropsAMapWeapon) {
    OpenUnit* u = Make(1005);
    Weapon* primary = Set_Of(u)->WeaponAt(0);
    auto* found = Lying(2011);
    EXPECT_EQ(u->HasUsableWeapon(), 0);
    EXPECT_EQ(u->CanPickupWeapon(), 1);
    ASSERT_EQ(u->PickupWeapon(found), 1);
    EXPECT_EQ(Set_Of(u)->WeaponAt(0), found);
    EXPECT_EQ(Set_Of(u)->GetParked(), primary);
    EXPECT_EQ(u->CanPickupWeapon(), 0);
    VisualWeapon* second = Lying(2011);
    EXPECT_EQ(u->PickupWeapon(second), 0);
    EXPECT_EQ(second->IsInserted(), 1);

    EXPECT_EQ(u->HasUsableWeapon(), 1);
    ASSERT_EQ(u->DropWeapon(), 1);
    EXPECT_EQ(Set_Of(u)->WeaponAt(0), primary);
    EXPECT_EQ(u->HasUsableWeapon(), 0);
    EXPECT_EQ(u->DropWeapon(), 0);
}

// A hero keeps its weapons: the one it held goes into a free slot of the
// set and of its items; dropping brings the default weapon back to hand and
// out of the items.
TEST_F(UnitWeapons, AHeroKeepsTheWeaponItHeldAmongItsItems) {
    OpenUnit* hero = Make(1003);
    auto* first = Lying(2011);
    auto* second = Lying(2011);
    first->MarkDefault();
    ASSERT_EQ(hero->PickupWeapon(first), 1);
    ASSERT_EQ(hero->PickupWeapon(second), 1);
    EXPECT_EQ(Set_Of(hero)->WeaponAt(0), second);
    EXPECT_EQ(Set_Of(hero)->WeaponAt(2), first);
    EXPECT_EQ(hero->GetItemAt(0), first->InstanceIndex());

    EXPECT_EQ(hero->HasUsableWeapon(), 1);
    ASSERT_EQ(hero->DropWeapon(), 1);
    EXPECT_EQ(Set_Of(hero)->WeaponAt(0), first);
    EXPECT_EQ(hero->CountItems(), 0);
    EXPECT_EQ(hero->HasUsableWeapon(), 0);  // the default stays in hand

    // Seven full item slots: nothing more is picked up.
    for (HeroItem& h : hero->heroItems) h = {2010, 1, 0};
    auto* third = Lying(2011);
    EXPECT_EQ(hero->CanPickupWeapon(), 0);
    EXPECT_EQ(hero->PickupWeapon(third), 0);
    EXPECT_EQ(third->IsInserted(), 1);
}

// The notice's text comes from the data files: the name goes in at its
// first %s and nothing else in it is read as a format.
TEST_F(UnitWeapons, AChargedPickUpTellsTheLocalPlayerItsName) {
    struct Case {
        const char* text;
        i32 team;
        i32 charges;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"%s picked up", LOCAL_TEAM, 0x20, {"1: Flame Blade picked up"}},
        {"%s picked up", LOCAL_TEAM, 0, {}},
        {"%s picked up", 3, 0x20, {}},
        {"%n%d %s at 100%% %s %x", LOCAL_TEAM, 0x2, {"1: %n%d Flame Blade at 100%% %s %x"}},
        {"no name", LOCAL_TEAM, 0x2, {"1: no name"}},
        {nullptr, LOCAL_TEAM, 0x2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no text");
        Shown.clear();
        Text = c.text;
        OpenUnit* u = Make(1005, c.team);
        auto* found = Lying(2011);
        if (c.charges) found->SetChargeFlags(c.charges);
        ASSERT_EQ(u->PickupWeapon(found), 1);
        EXPECT_EQ(Shown, c.shown);
    }
}

TEST_F(UnitWeapons, ALongNoticeIsCutToOneMessageLine) {
    static const std::string longText = std::string(300, 'x') + "%s";
    Text = longText.c_str();
    OpenUnit* u = Make(1005);
    auto* found = Lying(2011);
    found->SetChargeFlags(0x2);
    ASSERT_EQ(u->PickupWeapon(found), 1);
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], "1: " + std::string(256, 'x'));
}

}  // namespace
}  // namespace weapon_set_test
