// The computer's choice of a weapon or spell for an attack of a unit's own:
// real units with weapon sets built from definition rows, a map that counts
// the crowd around a unit, and stand-ins for the heal search and the group.
#include "units/autoorder/auto_order.h"

#include <set>
#include <vector>

#include "core/object/object_grid.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "engine/memory/node_pool.h"
#include "tests/units/weapon_set_fixture.h"
#include "tests/world/world_fixture.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hit_hooks.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace auto_order_test {
namespace {

using weapon_set_test::Define_Weapon;
using weapon_set_test::Gunner;

constexpr i32 US = 1;
constexpr i32 THEM = 2;
constexpr i32 GROUND = 0x1;  // a target's kind flags
constexpr i32 FLYER = 0x8;
constexpr i32 AIR = 0x2;  // a flyer's kinds as a weapon sees them
constexpr i32 HERO = 1003;
constexpr i32 SOLDIER = 1005;
constexpr i32 WALKER_KIND = 1040;
constexpr i32 FLYER_KIND = 1041;
constexpr i32 BIG_FLYER_KIND = 1042;  // kind flags 0x30 in the air
constexpr i32 BLADE = 2010;           // a default weapon that hits the ground
constexpr i32 BOW = 2011;             // hits flyers too

struct Kind {
    i32 id;
    std::vector<i32> weapons;  // by position; 0 leaves it empty
    i32 flags = GROUND;
    i32 movement = 1;
    i32 maxMP = 400;
};

class Fighter : public weapon_set_test::OpenUnit {
  public:
    Fighter(u16 kind, i16 px, i16 py, i32 t) : OpenUnit(kind) {
        Set_Position(px, py, 0);
        SetTeamIndex(t);
        mp = 400;
    }
    using Unit::mp;
    using Unit::queue;
    using Unit::queuedCount;
};

// A unit standing about, counted by the map.
class Bystander : public Gunner {
  public:
    Bystander(i16 px, i16 py, i32 t) : Gunner(px, py) {
        team = t;
        shape = &world_test::g_box;
    }
};

class AutoOrders : public weapon_set_test::WeaponSetEnv {
  protected:
    void SetUp() override {
        Unit_Death_Hooks = {};
        WeaponSetEnv::SetUp();
        ASSERT_EQ(Install_Weapon(), 1);
        System_Error_Msg_Hook = [](i32 c) { throw c; };
        ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
        Dbg_Reset_Node_Heap();
        CurrentMap = new Map;
        ASSERT_EQ(CurrentMap->AllocGrid(32, 64), 1);
        Map_AttachObjectGrid();
        Map_Events_MarkUnused();
        World_Hooks = {};
        World_Hooks.AllianceFlag = [](i32 a, i32 b) { return i32{a == b}; };
        Auto_Order_Hooks = {};
        Unit_Hit_Hooks = {};
        Game_Srand(7);
        Define_Weapon({.id = BLADE, .fire = GROUND});
        Define_Weapon({.id = BOW, .fire = GROUND | AIR});
        for (const Kind& k : {Kind{WALKER_KIND, {BLADE}}, Kind{FLYER_KIND, {}, FLYER, 4},
                              Kind{BIG_FLYER_KIND, {}, 0x30, 4}})
            Define_Kind(k);
    }
    void TearDown() override {
        for (Bystander* g : crowd) g->RemoveFromMap();
        Map_Object_Grid = {};
        delete CurrentMap;
        CurrentMap = nullptr;
        Dbg_End_Node_Heap();
        Auto_Order_Hooks = {};
        Unit_Hit_Hooks = {};
        Unit_Death_Hooks = {};
        Attack_Hooks = {};
        World_Hooks = {};
        System_Error_Msg_Hook = nullptr;
        WeaponSetEnv::TearDown();
    }

    static void Define_Kind(const Kind& k) {
        DefRow row = Unit_Row(k.id, "U")
                         .i32_at(13, k.movement)
                         .i32_at(49, 100)
                         .i32_at(53, k.maxMP)
                         .i32_at(153, k.flags);
        for (std::size_t i = 0; i < k.weapons.size(); ++i)
            row.i32_at(UNIT_WEAPON_IDS_OFFSET + 4 * static_cast<i32>(i), k.weapons[i]);
        ASSERT_EQ(Create_Definition(k.id, row.str().data(), UNIT_ROW_SIZE), 1);
    }
    // A unit of the kind whose weapon positions hold the ids.
    static Fighter* Armed(i32 kind, std::vector<i32> weapons, i16 px = 1000, i16 py = 1000) {
        Define_Kind({kind, std::move(weapons)});
        return new Fighter(static_cast<u16>(kind), px, py, US);
    }
    static Fighter* Target(i32 kind = WALKER_KIND, i16 px = 1100, i16 py = 1000) {
        return new Fighter(static_cast<u16>(kind), px, py, THEM);
    }
    // Units of the team standing around a point; the map counts them.
    void Crowd(i32 n, i16 px, i16 py, i32 t) {
        for (i32 i = 0; i < n; ++i) {
            auto* g = new Bystander(static_cast<i16>(px + 10 * i), py, t);
            ASSERT_EQ(g->Insert2Map(), 1);
            crowd.push_back(g);
        }
    }
    // The order the watch hands over: an attack on the target.
    static Cmd Attack_On(K2Object* target) {
        Cmd c{};
        c.executeTick = 55;
        c.param1 = target->InstanceIndex();
        c.param2 = -9;
        return c;
    }

    std::vector<Bystander*> crowd;
};

// A hero's area weapon goes only into a crowd: more than six units allied
// with the target's team about it (the attack), or with the hero's own team
// about the hero (the support spell); anyone else's area weapon is used at
// once.
TEST_F(AutoOrders, AHerosAreaWeaponWaitsForACrowdOfSeven) {
    Define_Weapon({.id = 2020, .targets = GROUND, .fire = 0x40, .autoUse = 0x1});
    Define_Weapon({.id = 2021, .fire = 0x40 | 0x100 | GROUND, .autoUse = 0x1 | 0x2});
    struct Case {
        const char* what;
        i32 kind;
        i32 weapon;
        i32 crowdTeam;  // whose units stand about
        i32 crowdSize;
        bool aroundTarget;
        i32 code;
        i32 param2;
    };
    const Case cases[] = {
        {"six about the target", HERO, 2020, THEM, 6, true, 2008, 0},
        {"seven about the target", HERO, 2020, THEM, 7, true, 2000, 1},
        {"seven of ours about the target", HERO, 2020, US, 7, true, 2008, 0},
        {"seven about the hero, not the target", HERO, 2020, THEM, 7, false, 2008, 0},
        {"a soldier needs no crowd", SOLDIER, 2020, THEM, 0, true, 2000, 1},
        {"support: six of ours about the hero", HERO, 2021, US, 6, false, 2008, 0},
        {"support: seven of ours about the hero", HERO, 2021, US, 7, false, 2000, 1},
        {"support: a soldier needs no crowd", SOLDIER, 2021, US, 0, false, 2000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fighter* unit = Armed(c.kind, {BLADE, c.weapon}, 400);
        Fighter* target = Target(WALKER_KIND, 1600);
        Crowd(c.crowdSize, c.aroundTarget ? 1600 : 400, 1040, c.crowdTeam);
        Cmd order = Attack_On(target);
        EXPECT_EQ(unit->ChooseWeaponOrder(&order), 1);
        EXPECT_EQ(order.code, c.code);
        EXPECT_EQ(order.param2, c.param2);
        EXPECT_EQ(order.unit, unit->InstanceIndex());
        // The support spell of 0x100 acts on the unit itself.
        const bool self = c.code == 2000 && c.weapon == 2021;
        EXPECT_EQ(order.param1, self ? unit->InstanceIndex() : target->InstanceIndex());
        for (Bystander* g : crowd) {
            g->RemoveFromMap();
            delete g;
        }
        crowd.clear();
        delete unit;
        delete target;
    }
}

// The heal spell waits until the caster has a quarter of its maximum mana,
// then goes to the friend the computer players pick within 200 pixels.
TEST_F(AutoOrders, TheHealSpellNeedsAQuarterOfTheMaximumMana) {
    Define_Weapon({.id = 2451, .fire = GROUND, .autoUse = 0x1 | 0x2});
    static Fighter* friendUnit = nullptr;
    static i32 askedRange = 0;
    Fighter* healer = Armed(SOLDIER, {0, 2451});
    friendUnit = new Fighter(WALKER_KIND, 1050, 1000, US);
    Auto_Order_Hooks.findHealTarget = [](Unit*, i32 range) -> K2Object* {
        askedRange = range;
        return friendUnit;
    };
    for (auto [mana, built] : {std::pair{99, 0}, std::pair{100, 1}, std::pair{400, 1}}) {
        healer->mp = static_cast<i16>(mana);
        Cmd order{};
        EXPECT_EQ(healer->BuildSupportOrder(&order, 1), built) << mana;
        if (!built) continue;
        EXPECT_EQ(askedRange, 200);
        EXPECT_EQ(order.code, 2000);
        EXPECT_EQ(order.param1, friendUnit->InstanceIndex());
        EXPECT_EQ(order.param2, 1);
        EXPECT_EQ(order.team, US);
        EXPECT_EQ(order.executeTick, static_cast<i32>(GameTick) + 1);
    }
    // Through the choice: refused at 99, the healer has nothing else.
    healer->mp = 99;
    Cmd order = Attack_On(Target());
    EXPECT_EQ(healer->ChooseWeaponOrder(&order), 0);
    healer->mp = 100;
    EXPECT_EQ(healer->ChooseWeaponOrder(&order), 1);
    EXPECT_EQ(order.param1, friendUnit->InstanceIndex());
    // Nobody to heal: no order, the record as it was.
    Auto_Order_Hooks.findHealTarget = nullptr;
    Cmd untouched = Attack_On(friendUnit);
    EXPECT_EQ(healer->BuildSupportOrder(&untouched, 1), 0);
    EXPECT_EQ(untouched.code, 0);
    EXPECT_EQ(untouched.param2, -9);
}

// The four weapons with orders of their own: at a target on the ground of a
// kind they aim at they give their order; at a flyer, or a kind outside
// their target mask, none, even when they could hit it.
TEST_F(AutoOrders, TheSpecialWeaponsOrdersOnlyOnTheGround) {
    for (i32 id : {2121, 2122, 2316, 2321})
        Define_Weapon({.id = id, .targets = GROUND | FLYER, .fire = GROUND | AIR, .autoUse = 1});
    Define_Weapon({.id = 2030, .targets = GROUND | FLYER, .fire = GROUND | AIR});
    Fighter* unit = Armed(SOLDIER, {BLADE, 2121, 2122, 2316, 2321, 2030});
    Fighter* walker = Target();
    Fighter* flyer = Target(FLYER_KIND);
    Define_Kind({1043, {}, 0x2});  // a ground kind outside the masks
    Fighter* odd = Target(1043);
    const i32 w = walker->InstanceIndex();
    struct Case {
        i32 slot;
        i32 code;
        i32 param1;
        i32 param2;
    };
    const Case cases[] = {
        {1, 6008, -5, -9}, {2, 5012, 2122, -9}, {3, 2001, w, 3}, {4, 5013, 4, -9}, {5, 2000, w, 5},
    };
    for (const Case& c : cases) {
        Cmd order{};
        order.param1 = -5;
        order.param2 = -9;
        ASSERT_EQ(unit->BuildTargetOrder(&order, c.slot, w), 1) << c.slot;
        EXPECT_EQ(order.code, c.code) << c.slot;
        EXPECT_EQ(order.param1, c.param1) << c.slot;
        EXPECT_EQ(order.param2, c.param2) << c.slot;
        EXPECT_EQ(order.unit, unit->InstanceIndex());
        EXPECT_EQ(order.team, US);
        const bool special = c.slot != 5;
        Cmd none{};
        EXPECT_EQ(unit->CanWeaponAttack(flyer->InstanceIndex(), c.slot), 1) << c.slot;
        EXPECT_EQ(unit->BuildTargetOrder(&none, c.slot, flyer->InstanceIndex()), special ? 0 : 1)
            << c.slot;
        EXPECT_EQ(unit->BuildTargetOrder(&none, c.slot, odd->InstanceIndex()), special ? 0 : 1)
            << c.slot;
    }
    // Chosen at a flyer, whichever special weapon comes first gives no order,
    // and the default weapon cannot reach it; on the ground one of them does.
    Fighter* caster = Armed(1007, {BLADE, 2121, 2122, 2316, 2321});
    for (u32 seed = 1; seed <= 8; ++seed) {
        Game_Srand(seed);
        Cmd order = Attack_On(flyer);
        EXPECT_EQ(caster->ChooseWeaponOrder(&order), 0) << seed;
        order = Attack_On(walker);
        EXPECT_EQ(caster->ChooseWeaponOrder(&order), 1) << seed;
        EXPECT_TRUE(order.code == 6008 || order.code == 5012 || order.code == 2001 ||
                    order.code == 5013)
            << order.code;
    }
}

// Without an auto-usable weapon the default weapon is used when it can hit
// the target; weapons the team may not use, that are spent or that the
// unit's mana does not pay for are never weighed.
TEST_F(AutoOrders, TheDefaultWeaponIsTheFallback) {
    Define_Weapon({.id = 2040, .fire = GROUND});                            // not auto
    Define_Weapon({.id = 2041, .fire = GROUND, .autoUse = 1, .mana = 50});  // costly
    Define_Weapon({.id = 2042, .fire = GROUND, .autoUse = 1});              // forbidden
    Fighter* unit = Armed(SOLDIER, {BLADE, 2040, 2041, 2042});
    Unit_Hit_Hooks.canTeamMake = [](i32, i32 id) { return id == 2042 ? 0 : 1; };
    unit->mp = 49;
    Fighter* walker = Target();
    for (u32 seed : {1u, 2u, 3u, 4u, 5u}) {
        Game_Srand(seed);
        Cmd order = Attack_On(walker);
        ASSERT_EQ(unit->ChooseWeaponOrder(&order), 1);
        EXPECT_EQ(order.code, 2008);
        EXPECT_EQ(order.param1, walker->InstanceIndex());
        EXPECT_EQ(order.param2, 0);
        EXPECT_EQ(order.unit, unit->InstanceIndex());
        EXPECT_EQ(order.executeTick, 55);  // the caller's
    }
    unit->mp = 50;
    Cmd order = Attack_On(walker);
    EXPECT_EQ(unit->ChooseWeaponOrder(&order), 1);
    EXPECT_EQ(order.code, 2000);
    EXPECT_EQ(order.param2, 2);
    // A default weapon that cannot hit the target: nothing.
    Fighter* flyer = Target(FLYER_KIND);
    order = Attack_On(flyer);
    EXPECT_EQ(unit->ChooseWeaponOrder(&order), 0);
    Fighter* bare = new Fighter(FLYER_KIND, 0, 0, US);
    order = Attack_On(walker);
    EXPECT_EQ(bare->ChooseWeaponOrder(&order), 0);
}

// The start among the usable weapons is one draw of the game's generator:
// the same draw gives the same choice, and over draws each weapon comes up.
TEST_F(AutoOrders, OneDrawOneChoice) {
    for (i32 id : {2050, 2051, 2052}) Define_Weapon({.id = id, .fire = GROUND, .autoUse = 1});
    Fighter* unit = Armed(SOLDIER, {BLADE, 2050, 0, 2051, 0, 0, 2052});
    Fighter* walker = Target();
    const i32 candidates[] = {1, 3, 6};
    std::set<i32> seen;
    for (u32 seed = 1; seed <= 12; ++seed) {
        Game_Srand(seed);
        const i32 draw = GameRandom();
        const u32 after = Game_Rand_State();
        Game_Srand(seed);
        Cmd order = Attack_On(walker);
        ASSERT_EQ(unit->ChooseWeaponOrder(&order), 1);
        EXPECT_EQ(Game_Rand_State(), after) << seed;
        EXPECT_EQ(order.param2, candidates[draw % 3]) << seed;
        seen.insert(order.param2);
    }
    EXPECT_EQ(seen, (std::set<i32>{1, 3, 6}));
    // No candidate: no draw.
    Fighter* plain = Armed(1007, {BLADE});
    Game_Srand(3);
    const u32 before = Game_Rand_State();
    Cmd order = Attack_On(walker);
    EXPECT_EQ(plain->ChooseWeaponOrder(&order), 1);
    EXPECT_EQ(Game_Rand_State(), before);
}

// Whether a weapon can hit a target, rule by rule.
TEST_F(AutoOrders, WhetherAWeaponCanHitATarget) {
    Define_Weapon({.id = 2060, .targets = 0, .fire = 0x4});     // big flyers
    Define_Weapon({.id = 2061, .targets = AIR, .fire = 0x40});  // area, air mask
    Define_Weapon({.id = 2080, .fire = GROUND});
    Define_Weapon({.id = 2121});
    Define_Weapon({.id = 2321});
    Define_Weapon({.id = 2062});
    Fighter* unit = Armed(SOLDIER, {BLADE, 2060, 2061, 2080, 2121, 2321, 2062});
    Fighter* walker = Target();
    Fighter* flyer = Target(FLYER_KIND);
    Fighter* big = Target(BIG_FLYER_KIND);
    Define_Kind({1044, {}, 0x30});  // the same kind flags on the ground
    Fighter* bigWalker = Target(1044);
    struct Case {
        const char* what;
        i32 slot;
        Fighter* target;
        i32 effects2;
        i32 expected;
    };
    const Case cases[] = {
        {"the fire flags hit the kind", 0, walker, 0, 1},
        {"a flyer counts as 2", 0, flyer, 0, 0},
        {"0x30 in the air counts as 4", 1, big, 0, 1},
        {"0x30 on the ground stays 0x30", 1, bigWalker, 0, 0},
        {"an area weapon asks its target mask", 2, flyer, 0, 1},
        {"an area weapon's mask misses", 2, walker, 0, 0},
        {"2080 with uses", 3, walker, 0, 1},
        {"2121 on the ground", 4, walker, 0, 1},
        {"2121 at a flyer", 4, flyer, 0, 0},
        {"2321 on the ground", 5, walker, 0, 1},
        {"any other weapon", 6, walker, 0, 0},
        {"an air attacker at a flyer", 6, flyer, 0x2, 1},
        {"an airborne unit at a flyer", 6, flyer, 0x10000, 1},
        {"an air attacker on the ground", 6, walker, 0x2, 0},
        {"an empty slot", 7, walker, 0, 0},
        {"no such slot", 9, walker, 0, 0},
    };
    for (const Case& c : cases) {
        unit->effects2 = static_cast<u32>(c.effects2);
        EXPECT_EQ(unit->CanWeaponAttack(c.target->InstanceIndex(), c.slot), c.expected) << c.what;
    }
    unit->effects2 = 0;
    static_cast<Weapon*>(unit->GetWeaponById(3))->SetUsesLeft(0);
    EXPECT_EQ(unit->CanWeaponAttack(walker->InstanceIndex(), 3), 0) << "a spent 2080";
    for (i32 index : {-1, 0x7FFF, unit->InstanceIndex() + 1000})
        EXPECT_EQ(unit->CanWeaponAttack(index, 0), 0) << index;
}

// The support spell of a plain weapon goes to the first member of the
// unit's group that shows no effect within 600 pixels each way; 0x4 skips
// a target that shows an effect of the first list (support) or of the
// second (attack).
TEST_F(AutoOrders, SupportFindsAFreeGroupMemberNear) {
    Define_Weapon({.id = 2070, .fire = GROUND, .autoUse = 0x1 | 0x2 | 0x4});
    Fighter* unit = Armed(SOLDIER, {BLADE, 2070});
    static std::vector<K2Object*> group;
    Fighter* far = new Fighter(WALKER_KIND, 1601, 1000, US);
    Fighter* shining = new Fighter(WALKER_KIND, 1000, 1000, US);
    shining->effects1 = 0x4;  // first list
    Fighter* edge = new Fighter(WALKER_KIND, 400, 1600, US);
    Fighter* next = new Fighter(WALKER_KIND, 1200, 1200, US);
    group = {far, shining, edge, next};
    unit->SetGroupInfo(&group);
    EXPECT_EQ(unit->FindGroupMemberNear(1), nullptr) << "no group walk";
    Auto_Order_Hooks.findGroupMember = [](void* g, bool (*accept)(K2Object*, const void*),
                                          const void* context) -> K2Object* {
        for (K2Object* m : *static_cast<std::vector<K2Object*>*>(g))
            if (accept(m, context)) return m;
        return nullptr;
    };
    EXPECT_EQ(unit->FindGroupMemberNear(1), edge);
    Cmd order{};
    ASSERT_EQ(unit->BuildSupportOrder(&order, 1), 1);
    EXPECT_EQ(order.param1, edge->InstanceIndex());
    // An effect of the second list: still found and supported, not attacked.
    edge->effects1 = 0x8;
    EXPECT_EQ(unit->FindGroupMemberNear(1), edge);
    EXPECT_EQ(unit->BuildSupportOrder(&order, 1), 1);
    EXPECT_EQ(unit->BuildTargetOrder(&order, 1, edge->InstanceIndex()), 0);
    // One of the first list: passed over for the next, attacked.
    edge->effects1 = 0x4;
    EXPECT_EQ(unit->FindGroupMemberNear(1), next);
    EXPECT_EQ(unit->BuildTargetOrder(&order, 1, edge->InstanceIndex()), 1);
    group = {edge};
    EXPECT_EQ(unit->BuildSupportOrder(&order, 1), 0);
    unit->SetGroupInfo(nullptr);
    EXPECT_EQ(unit->FindGroupMemberNear(1), nullptr);
    EXPECT_EQ(unit->BuildSupportOrder(&order, 7), 0) << "an empty slot";
}

// A computer unit's watch attacks a found target only with the order its
// choice fills; a player's unit attacks at once.
TEST_F(AutoOrders, TheWatchOfAComputerUnitAttacksWithTheChosenOrder) {
    Unit_Hooks.isComputerTeam = [](i32 t) { return i32{t == US}; };
    static K2Object* found = nullptr;
    Unit_Death_Hooks.findTargetFor = [](Unit*, i32) { return found; };
    Fighter* unit = Armed(SOLDIER, {BLADE});
    Fighter* walker = Target();
    Fighter* flyer = Target(FLYER_KIND);
    found = flyer;
    ASSERT_EQ(unit->StartWatch(), 1);
    EXPECT_EQ(unit->queuedCount, 0) << "the blade cannot reach a flyer";
    unit->StopWatch();
    found = walker;
    ASSERT_EQ(unit->StartWatch(), 1);
    ASSERT_EQ(unit->queuedCount, 1);
    EXPECT_EQ(unit->queue[0].code, 2008);
    EXPECT_EQ(unit->queue[0].param1, walker->InstanceIndex());
    EXPECT_EQ(unit->queue[0].param2, 0);
    unit->StopWatch();
}

}  // namespace
}  // namespace auto_order_test
