// The change of kind on real units: into its own kind, interrupted with
// its refund and limit counts, the hit points scaled into the new kind, and
// the mover that kind 1555 does without. The units carry the game's own
// work orders; a test ends one the way its last step does.
#include <gtest/gtest.h>

#include <array>

#include "tests/units/economy_fixture.h"
#include "tests/units/weapon_set_fixture.h"
#include "tests/world/world_fixture.h"
#include "units/build/build_orders.h"
#include "units/unit/hero_item_inventory.h"
#include "units/weapon/create_weapon.h"
#include "units/work/work_orders.h"
#include "world/map/terrain_tiles.h"

using namespace place_test;

namespace {

class ChangingUnit : public PlaceUnit {
  public:
    using PlaceUnit::PlaceUnit;
    using Unit::currentOrder;
    using Unit::experience;
    using Unit::level;
    using Unit::markerShown;
    using Unit::mp;
    using Unit::newOrder;
    using Unit::orderPhase;
    using Unit::workOrders;
    // The unit's own work order in the slot.
    WorkOrderBase* Work(WorkSlot slot) { return dynamic_cast<WorkOrderBase*>(workOrders[slot]); }
    // What the change orders do before they change the elements.
    void Set_Kind(i32 to) {
        kindCopy = static_cast<u16>(ID());
        id = static_cast<u16>(to);
    }
};

// The task that steps the work order, or null.
Task* Work_Task(JobFn job, WorkOrder* work) {
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
        if (t->job == job && t->firstArg == work) return t;
    return nullptr;
}

// Runs ticks until the work order's task has ended (its last step hands the
// order back to the unit's handler); false when it runs on past max ticks.
bool Run_Until_Done(JobFn job, WorkOrder* work, i32 max = 200) {
    for (i32 i = 0; i < max && Work_Task(job, work); ++i) {
        ++GameTick;
        ProcessAllTasks();
    }
    return Work_Task(job, work) == nullptr;
}

constexpr i32 RECRUIT = 1001;
constexpr i32 VETERAN = 1002;
constexpr i32 FREE_FORM = 1024;

class ChangeKind : public EconomyEnv {
  protected:
    void SetUp() override {
        EconomyEnv::SetUp();
        ASSERT_EQ(Register_Build_Orders(), 1);
        Limits.clear();
        Build_Hooks.addLimitCount = [](i32, i32 kind, i32 delta) {
            Limits.push_back({kind, delta});
        };
        ASSERT_EQ(Install_Work_Orders(), 1);
        Define_Row(RECRUIT, {.hp = 60, .ki = 10});
        Define_Row(VETERAN, {.hp = 100, .ki = 30, .ore = 20, .food = 1});
        Define_Row(FREE_FORM, {.hp = 100, .ki = 30});
    }
    static ChangingUnit* Unit_Of(i32 kind) {
        auto* u = new ChangingUnit(static_cast<u16>(kind));
        u->team = 1;
        u->AddRef(0, 0);
        return u;
    }
    static void Order_Change(ChangingUnit* u, i32 target) {
        u->currentOrder = Cmd{};
        u->currentOrder.code = 5000;
        u->currentOrder.team = 1;
        u->currentOrder.param1 = target;
        u->orderPhase = 1;
        u->newOrder = 0;
        u->cmdChange();
    }
    static inline std::vector<std::pair<i32, i32>> Limits;
};

TEST_F(ChangeKind, IntoItsOwnKindItEndsAtOnceAndFree) {
    ChangingUnit* u = Unit_Of(RECRUIT);
    Order_Change(u, RECRUIT);
    EXPECT_EQ(u->orderPhase, 0);
    EXPECT_EQ(Purse, (std::array<i32, 3>{1000, 1000, 1000}));
    EXPECT_EQ(u->TestEffect(0x800, 0), 0);
}

TEST_F(ChangeKind, AnInterruptedChangeRefundsUnlessFreeAndGivesTheLimitsBack) {
    for (i32 target : {VETERAN, FREE_FORM}) {
        SCOPED_TRACE(target);
        Purse = {1000, 1000, 1000};
        Limits.clear();
        ChangingUnit* u = Unit_Of(RECRUIT);
        Order_Change(u, target);
        EXPECT_EQ(u->orderPhase, 2);
        EXPECT_EQ(u->TestEffect(0x800, 0), 1);
        if (target == VETERAN)
            EXPECT_EQ(Purse, (std::array<i32, 3>{970, 980, 999}));
        else
            EXPECT_EQ(Purse, (std::array<i32, 3>{1000, 1000, 1000}));
        u->newOrder = 1;
        u->cmdChange();
        EXPECT_EQ(Purse, (std::array<i32, 3>{1000, 1000, 1000}));
        EXPECT_EQ(u->TestEffect(0x800, 0), 0);
        EXPECT_EQ(u->ID(), RECRUIT);
        // Each move of the counts is undone by its opposite.
        i32 own = 0, other = 0;
        for (auto [kind, delta] : Limits) (kind == RECRUIT ? own : other) += delta;
        EXPECT_EQ(own, 0);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(Limits.size(), 4u);
    }
}

TEST_F(ChangeKind, HitPointsAreScaledIntoTheNewMaximumAndNeverToZero) {
    const struct {
        i16 hp;
        i32 expected;
    } cases[] = {{30, 50}, {1, 1}, {60, 100}};
    for (const auto& c : cases) {
        ChangingUnit* u = Unit_Of(RECRUIT);
        u->hp = c.hp;
        ASSERT_EQ(u->ChangeElements(VETERAN), 1);
        EXPECT_EQ(u->hp, c.expected) << c.hp;
        EXPECT_EQ(u->GetDefinition()->GetID(), VETERAN);
    }
}

TEST_F(ChangeKind, TheMobileCentreLosesItsMoverAsACommandCenter) {
    Unit_Hooks.createMovement = [](i32) -> Movement* { return new Movement; };
    Define_Row(1127, {.hp = 300});
    Define_Row(1555, {.hp = 1500});
    ChangingUnit* mcc = Unit_Of(1127);
    ASSERT_NE(mcc->GetMover(), nullptr);
    ASSERT_EQ(mcc->ChangeElements(1555), 1);
    EXPECT_EQ(mcc->GetMover(), nullptr);
    ChangingUnit* walker = Unit_Of(RECRUIT);
    ASSERT_EQ(walker->ChangeElements(VETERAN), 1);
    EXPECT_NE(walker->GetMover(), nullptr) << "a mover of the new kind";
}

// In place, the copier (the kind with the Clone work) keeps its hit points
// and takes the new kind once the work is done; on a cell under a raised
// tile it starts nothing. A kind that refills its items starts doing so.
TEST_F(ChangeKind, InPlaceItKeepsItsHitPointsAndNeverStartsUnderARaisedTile) {
    constexpr i32 COPIER = 1052;
    Define_Row(COPIER, {.hp = 60, .movement = 2});
    for (bool raised : {false, true}) {
        SCOPED_TRACE(raised);
        // The unit stands at (100, 100): terrain cell (1, 3).
        world_test::g_tiles.clear();
        if (raised) {
            world_test::TileTraits tile;
            tile.def = &world_test::g_raised;
            world_test::g_tiles.push_back(std::make_unique<world_test::TestTile>(1, 3, tile));
            ASSERT_EQ(Terrain_IndexTile(1, 3, 0), 1);
        }
        Terrain_Tiles.TileAt = world_test::Tile_At;
        Terrain_Tiles.tileCount = static_cast<i32>(world_test::g_tiles.size());
        ChangingUnit* u = Unit_Of(COPIER);
        // The raised tile keeps a placed unit off the cell: the test puts
        // it there.
        if (raised)
            u->SetPositionRaw(Pack_XY(100, 100), 0);
        else
            ASSERT_EQ(u->Place(Pack_XY(100, 100), 0), 1);
        u->hp = 30;
        u->currentOrder = Cmd{};
        u->currentOrder.code = ORDER_CHANGE_IN_PLACE;
        u->currentOrder.team = 1;
        u->currentOrder.param1 = VETERAN;
        u->orderPhase = 1;
        u->newOrder = 0;
        u->CmdChangeInPlace();
        WorkOrderBase* clone = u->Work(WORK_CLONE);
        ASSERT_NE(clone, nullptr);
        if (raised) {
            EXPECT_EQ(clone->GetState(), WORK_IDLE) << "never started";
            EXPECT_EQ(Work_Task(Work_Job<Clone>, clone), nullptr);
            EXPECT_EQ(u->orderPhase, 0);
            EXPECT_EQ(u->TestEffect(0x4000, 0), 0);
            EXPECT_EQ(u->ID(), COPIER);
            continue;
        }
        EXPECT_NE(clone->GetState(), WORK_IDLE);
        EXPECT_NE(Work_Task(Work_Job<Clone>, clone), nullptr) << "started, on its task";
        EXPECT_EQ(u->orderPhase, 2);
        EXPECT_EQ(u->TestEffect(0x4000, 0), 1);
        u->CmdChangeInPlace();
        EXPECT_EQ(u->ID(), COPIER) << "not before the work is done";
        ASSERT_TRUE(Run_Until_Done(Work_Job<Clone>, clone));
        EXPECT_EQ(clone->GetState(), WORK_SIGNAL) << "the copy's end";
        EXPECT_EQ(u->ID(), VETERAN);
        EXPECT_EQ(u->hp, 30) << "kept, not scaled";
        EXPECT_EQ(u->TestEffect(0x4000, 0), 0);
        EXPECT_EQ(u->TestEffect(0x100, 0), 1);
        EXPECT_EQ(u->orderPhase, 0);
        EXPECT_EQ(Purse, (std::array<i32, 3>{1000, 1000, 1000})) << "in place costs nothing";
        EXPECT_EQ(Task_Of(Keep_Job, u), nullptr);
    }
    // A kind that refills its items starts its refill once changed in place.
    constexpr i32 REFILLING = 1121;
    Define_Row(REFILLING, {.hp = 60, .movement = 2});
    ChangingUnit* u = Unit_Of(COPIER);
    ASSERT_EQ(u->Place(Pack_XY(300, 300), 0), 1);
    u->currentOrder = Cmd{};
    u->currentOrder.code = ORDER_CHANGE_IN_PLACE;
    u->currentOrder.team = 1;
    u->currentOrder.unit = u->InstanceIndex();
    u->currentOrder.param1 = REFILLING;
    u->orderPhase = 1;
    ASSERT_EQ(Fatal_Of([&] { u->CmdChangeInPlace(); }), 0) << SystemErrorText;
    bool done = false;
    ASSERT_EQ(Fatal_Of([&] { done = Run_Until_Done(Work_Job<Clone>, u->Work(WORK_CLONE)); }), 0)
        << SystemErrorText;
    ASSERT_TRUE(done);
    EXPECT_EQ(u->ID(), REFILLING);
    EXPECT_NE(Task_Of(Keep_Job, u), nullptr);
    Terrain_Tiles.TileAt = nullptr;
    Terrain_Tiles.tileCount = 0;
    world_test::g_tiles.clear();
}

// A finished change takes the unit out of its group while its kind
// changes, so the group sees it leave as the old kind and come back as the
// new one; a mobile centre that becomes a command centre joins its team's
// base and sends the idle workers to work; a shrunk unit stays shrunk and
// a selected one selected.
TEST_F(ChangeKind, AFinishedChangeRegroupsTheUnitAndANewCentreJoinsTheBase) {
    static std::vector<std::string> events;
    events.clear();
    static i32 group = 0;
    Build_Hooks.leaveGroup = [](K2Object* unit) -> void* {
        events.push_back("leave " + std::to_string(unit->ID()));
        return &group;
    };
    Build_Hooks.joinGroup = [](void* g, K2Object* unit) {
        events.push_back(std::string(g == &group ? "join " : "join elsewhere ") +
                         std::to_string(unit->ID()));
    };
    Build_Hooks.addBuildingToBase = [](i32 team, K2Object* s) {
        events.push_back("base " + std::to_string(team) + " " + std::to_string(s->ID()));
    };
    Build_Hooks.letDoWork = [](i32 team) { events.push_back("work " + std::to_string(team)); };
    Build_Hooks.refreshPlacementCursor = [] { events.push_back("cursor"); };
    Unit_Hooks.addToSelection = [](K2Object*) { return 1; };
    Unit_Hooks.removeFromSelection = [](K2Object*) { return 1; };
    static std::vector<i32> panel;
    Unit_Hooks.panelEvent = [](i32 e) { panel.push_back(e); };
    // Walkers.
    constexpr i32 WALKER = 1004, RUNNER = 1005;
    Define_Row(WALKER, {.hp = 60, .movement = 2});
    Define_Row(RUNNER, {.hp = 100, .ki = 30, .movement = 2});
    Define_Row(1127, {.hp = 300, .movement = 2});
    Define_Row(1555, {.hp = 1500});
    const struct {
        i32 from, to;
        bool shrunk;
        std::vector<std::string> expected;
        float scale;
    } cases[] = {
        {WALKER, RUNNER, false, {"leave 1004", "join 1005"}, 0.85f},
        {WALKER, RUNNER, true, {"leave 1004", "join 1005"}, 0.85f * 0.7f},
        {1127, 1555, false, {"leave 1127", "join 1555", "base 1 1555", "work 1", "cursor"}, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        events.clear();
        panel.clear();
        ChangingUnit* u = Unit_Of(c.from);
        u->SetPositionRaw(Pack_XY(100, 100), 0);
        u->AddRef(0, 0);  // the one the ending order gives back: it was given directly
        if (c.shrunk) u->SetEffect(0, 0x10);
        u->JoinSelection();
        ASSERT_EQ(u->markerShown, 1);
        ASSERT_EQ(Fatal_Of([&] { Order_Change(u, c.to); }), 0) << SystemErrorText;
        ASSERT_EQ(u->orderPhase, 2);
        ASSERT_NE(u->Work(WORK_MUTATE)->GetState(), WORK_IDLE) << "the change runs";
        EXPECT_EQ(u->Work(WORK_MUTATE)->TargetId(), c.to);
        bool done = false;
        ASSERT_EQ(Fatal_Of([&] { done = Run_Until_Done(Work_Job<Mutate>, u->Work(WORK_MUTATE)); }),
                  0)
            << SystemErrorText;
        ASSERT_TRUE(done);
        EXPECT_EQ(u->ID(), c.to);
        EXPECT_EQ(u->GetKindCopy(), c.from);
        EXPECT_EQ(events, c.expected);
        EXPECT_FLOAT_EQ(u->GetScaleX(), c.scale);
        EXPECT_EQ(u->markerShown, 1) << "still selected";
        EXPECT_EQ(panel, (std::vector<i32>{19, 14}));
        EXPECT_EQ(u->TestEffect(0x800, 0), 0);
        EXPECT_EQ(u->orderPhase, 0);
    }
}

// The turret pair keeps its weapon's mode across the change (3 when the
// old set had no such weapon); any other unit keeps the map weapon it had
// picked up, in slot 0 of its new set.
TEST_F(ChangeKind, TheNewWeaponSetKeepsTheTurretModeAndAPickedUpWeapon) {
    constexpr i32 PAIR_WEAPON = 2526, PAIR_BASE = 1126, PAIR_HEAD = 1129;
    constexpr i32 PLAIN_WEAPON = 2001, MAP_WEAPON = 2002, BULLET = 3001;
    weapon_set_test::Define_Bullet(BULLET);
    weapon_set_test::Define_Weapon({.id = PAIR_WEAPON});
    weapon_set_test::Define_Weapon({.id = PLAIN_WEAPON});
    weapon_set_test::Define_Weapon({.id = MAP_WEAPON, .kind = 2});  // one that lies on the map
    weapon_set_test::Define_Armed(PAIR_BASE, {{0, PAIR_WEAPON}});
    weapon_set_test::Define_Armed(PAIR_HEAD, {{0, PAIR_WEAPON}});
    weapon_set_test::Define_Armed(RECRUIT, {{0, PLAIN_WEAPON}});
    weapon_set_test::Define_Armed(VETERAN, {{0, PLAIN_WEAPON}});
    Unit_Hooks.createAttacker = CreateWeaponSet;

    for (i32 from : {PAIR_BASE, PAIR_HEAD}) {
        ChangingUnit* u = Unit_Of(from);
        auto* set = static_cast<Attacker*>(u->GetAttacker());
        ASSERT_NE(set, nullptr);
        set->WeaponAt(0)->SetState(from == PAIR_BASE ? 1 : 2);
        const i32 to = from == PAIR_BASE ? PAIR_HEAD : PAIR_BASE;
        u->Set_Kind(to);
        ASSERT_EQ(u->ChangeElements(to), 1);
        auto* next = static_cast<Attacker*>(u->GetAttacker());
        ASSERT_NE(next, set);
        EXPECT_EQ(next->WeaponAt(0)->GetState(), from == PAIR_BASE ? 1 : 2);
    }

    ChangingUnit* u = Unit_Of(RECRUIT);
    auto* set = static_cast<Attacker*>(u->GetAttacker());
    Weapon* found = Create_Weapon(MAP_WEAPON);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(set->SetSpecialWeapon(u, found), 1);
    u->Set_Kind(VETERAN);
    ASSERT_EQ(u->ChangeElements(VETERAN), 1);
    auto* next = static_cast<Attacker*>(u->GetAttacker());
    EXPECT_EQ(next->WeaponAt(0), found);
    EXPECT_EQ(next->IsPickedUp(), 1);
    EXPECT_NE(next->GetParked(), nullptr) << "the new kind's own weapon waits parked";
}

// A hero's charged special weapon goes back to its team's item store under
// the hero's kind; an uncharged one does not.
TEST_F(ChangeKind, AChangedHeroGivesItsSpecialItemsBackToTheTeam) {
    constexpr i32 HERO = 1003, PLAIN_WEAPON = 2001, SPECIAL_WEAPON = 2002, BULLET = 3001;
    constexpr i32 SPECIAL_FLAGS = 0x2001;
    weapon_set_test::Define_Bullet(BULLET);
    weapon_set_test::Define_Weapon({.id = PLAIN_WEAPON});
    weapon_set_test::Define_Weapon({.id = SPECIAL_WEAPON, .kind = 2});
    weapon_set_test::Define_Armed(HERO, {{0, PLAIN_WEAPON}});
    weapon_set_test::Define_Armed(VETERAN, {{0, PLAIN_WEAPON}});
    Unit_Hooks.createAttacker = CreateWeaponSet;
    Hero_Item_Hooks.specialWeaponOfItem = [](i32 item, i32* weapon, i32* mask) {
        if (item != 4) return 0;
        *weapon = SPECIAL_WEAPON;
        *mask = SPECIAL_FLAGS;
        return 1;
    };
    static std::vector<std::array<i32, 3>> stored;
    stored.clear();
    Build_Hooks.addHeroItem = [](i32 team, i32 hero, i32 item) {
        stored.push_back({team, hero, item});
    };
    for (bool charged : {true, false}) {
        SCOPED_TRACE(charged);
        stored.clear();
        ChangingUnit* u = Unit_Of(HERO);
        auto* set = static_cast<Attacker*>(u->GetAttacker());
        Weapon* special = Create_Weapon(SPECIAL_WEAPON);
        if (charged) special->SetChargeFlags(SPECIAL_FLAGS);
        ASSERT_EQ(set->AddWeapon(special), 1);
        u->Set_Kind(VETERAN);
        ASSERT_EQ(u->ChangeElements(VETERAN), 1);
        using Stored = std::vector<std::array<i32, 3>>;
        const Stored expected = charged ? Stored{{1, HERO, 4}} : Stored{};
        EXPECT_EQ(stored, expected);
    }
    Hero_Item_Hooks = {};
}

// A unit of some level takes the level its experience earns against the
// new kind's costs (51 here): twice them for level 1, five times for 2.
TEST_F(ChangeKind, TheLevelFollowsTheExperienceAgainstTheNewCosts) {
    const struct {
        i32 level, experience, expected;
    } cases[] = {{1, 101, 0}, {1, 102, 1}, {1, 254, 1}, {1, 255, 2}, {2, 101, 0}, {0, 999, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.experience);
        ChangingUnit* u = Unit_Of(RECRUIT);
        u->level = static_cast<u8>(c.level);
        u->experience = static_cast<decltype(u->experience)>(c.experience);
        u->Set_Kind(VETERAN);
        ASSERT_EQ(u->ChangeElements(VETERAN), 1);
        EXPECT_EQ(u->level, c.expected);
    }
}

}  // namespace
