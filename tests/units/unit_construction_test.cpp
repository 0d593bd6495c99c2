// Building a unit from its definition: the objects it is given by kind, a
// hero's built-in weapons and upkeep task, the property flags, the record's
// defaults and what the unit gives back when it goes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "tests/units/unit_fixture.h"
#include "units/unit/hero_kinds.h"

using namespace unit_test;

namespace {

// Builds units from definitions and checks which parts, flags and default values the constructor
// gives them, then what deletion and the clearing of links give back. The fixture's hooks supply
// the parts and have to be set before the unit is built. Many checks run over a table of kinds,
// because the kind number decides much of the result, often with a neighbouring number as the
// counterexample. Reference counts and the recorded log show ownership: a fresh object counts 1,
// and a holder adds one until it lets go.
class UnitConstruction : public UnitEnv {};

TEST_F(UnitConstruction, IdleBehaviourOnlyBelow1554AndFor1555) {
    // The hook would make a task for whatever kind asks, so a missing one at 1554 and 1556 is the
    // unit's own choice.
    Unit_Hooks.newIdleTask = [](i32) -> IdleTask* { return new StandInIdle; };
    const struct {
        i32 id;
        bool idle;
    } cases[] = {{1001, true}, {1553, true}, {1554, false}, {1555, true}, {1556, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Define(c.id);
        auto* u = new OpenUnit(static_cast<u16>(c.id));
        EXPECT_EQ(u->GetLinkObject() != nullptr, c.idle);
        delete u;
    }
}

TEST_F(UnitConstruction, AHeroCarriesItsBuiltInWeaponsAsItems) {
    Unit_Hooks.createAttacker = Hero_Weapons;
    const struct {
        i32 id;
        bool second;
    } cases[] = {{1003, true}, {1078, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Define(c.id);
        auto* u = new OpenUnit(static_cast<u16>(c.id));
        // Weapons gains an entry as a unit gets its attacker, so the last one belongs to the hero
        // just built.
        StandInAttacker* a = Weapons.back();
        EXPECT_EQ(u->heroItems[0].id, 2031);
        // For a built-in weapon the count field holds this marker instead of a quantity, and the
        // index field holds the weapon's instance index.
        EXPECT_EQ(u->heroItems[0].count, HERO_ITEM_WEAPON);
        // The first item is the weapon at place 1 of the set, not the one at place 0.
        EXPECT_EQ(u->heroItems[0].index, a->weapons[1]->InstanceIndex());
        // Kind 1078 has a single built-in weapon, so its second slot stays zero and is not
        // counted.
        EXPECT_EQ(u->heroItems[1].id, c.second ? 2032 : 0);
        EXPECT_EQ(u->heroItems[1].count, c.second ? HERO_ITEM_WEAPON : 0);
        EXPECT_EQ(u->CountItems(), c.second ? 2 : 1);
        EXPECT_EQ(u->GetItemWeapon(0), a->weapons[1]);
        delete u;
    }
    Define(1005);
    // The same weapon hook is still installed, so the empty item list comes from the kind and not
    // from a lack of weapons.
    auto* plain = new OpenUnit(1005);
    EXPECT_EQ(plain->CountItems(), 0);
}

i32 Upkeep_Job(Task*) {
    return 1;
}

TEST_F(UnitConstruction, OnlyHeroesGetTheUpkeepTaskAndAReferenceForIt) {
    Unit_Hooks.heroUpkeepJob = Upkeep_Job;
    Define(1003);
    Define(1005);
    auto* hero = new OpenUnit(1003);
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    // The task holds the unit by plain pointer. The second reference counted below belongs to it
    // and keeps the hero from going while the task is queued.
    EXPECT_EQ(MajorScheduler->head->firstArg, hero);
    EXPECT_EQ(MajorScheduler->head->due, 0u) << "its first step comes at once";
    EXPECT_EQ(hero->GetRefCount(), 2);
    auto* plain = new OpenUnit(1005);
    // Still the hero's task alone: the plain unit added none and took no extra reference.
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(plain->GetRefCount(), 1);
}

TEST_F(UnitConstruction, PropertyFlagsFollowTheDefinitionAndTheKind) {
    const struct {
        const char* name;
        i32 id;
        i32 flags;
        i32 secondAttr;
        // Bits that must all be set; those in lacks must all be clear. A bit in neither mask is
        // left unchecked, so a row names only what it is about.
        u32 has;
        u32 lacks;
    } cases[] = {
        {"plain ground unit", 1005, 0, 0, 0x8 | 0x4000, 0x1 | 0x2 | 0x4 | 0x10 | 0x100000},
        {"attribute exactly 32", 1005, 32, 0, 0x100000 | 0x2 | 0x8 | 0x4000, 0x4},
        {"attribute 33", 1005, 33, 0, 0x2 | 0x4, 0x100000 | 0x8 | 0x4000},
        {"attribute 0x4 and 0x2", 1005, 0x6, 0, 0x1, 0x2},
        {"second attribute", 1005, 0, 9, 0x10, 0},
        {"worker 1026", 1026, 0, 0, 0x1000 | 0x20000 | 0x8, 0x4000},
        {"kind 1079", 1079, 0, 0, 0x100000, 0},
        {"hero", 1003, 0, 0, 0x800, 0},
        {"hover 1101", 1101, 0, 0, 0x20, 0},
        {"command centre 1555", 1555, 0, 0, 0x10000 | 0x1000000, 0x20000},
        {"command centre 1127", 1127, 0, 0, 0x20000, 0x10000},
        {"ki site 1556", 1556, 0, 0, 0x40000, 0x2000000},
        {"ki site 1559", 1559, 0, 0, 0x2000000, 0x40000},
        {"tower 1517", 1517, 0, 0, 0x80000, 0},
    };
    // Attribute 33 is 32 + 1: the 32 still gives 0x2, but 0x100000 wants exactly 32 and is lost,
    // while the 1 brings 0x4 in place of 0x8 and 0x4000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Define(c.id, c.flags, c.secondAttr);
        auto* u = new OpenUnit(static_cast<u16>(c.id));
        const u32 f = static_cast<u32>(u->GetFlags());
        EXPECT_EQ(f & c.has, c.has) << std::hex << f;
        EXPECT_EQ(f & c.lacks, 0u) << std::hex << f;
        delete u;
        // Kind 1005 is defined afresh in several rows with other attributes, so the old definition
        // has to go, and the unit built on it goes first.
        Clear_Definitions();
    }
}

TEST_F(UnitConstruction, RecomputingKeepsRunTimeBitsAndDropsStaleRuleBits) {
    Define(1005, 0x1);
    auto* u = new OpenUnit(1005);
    // Overwrites the whole word with one run-time bit, 0x400000, and two rule bits that this
    // definition does not call for.
    u->SetFlags(0x400000 | 0x8 | 0x20);
    u->SetProperty();
    // 0x8 and 0x20 are dropped, 0x4 is added for the definition's attribute 0x1, and 0x400000
    // survives. The comparison is exact, so no other bit may appear.
    EXPECT_EQ(static_cast<u32>(u->GetFlags()), 0x400000u | 0x4u);
}

TEST_F(UnitConstruction, TheRecordStartsFromTheDefinition) {
    Define(1005, 0, 0, 0, 250, 40, 3);
    auto* u = new OpenUnit(1005);
    EXPECT_EQ(u->ID(), 1005);
    // The index leads back to the same object, so the unit is registered by the time its
    // constructor returns.
    EXPECT_EQ(Index2Ptr(u->InstanceIndex()), u);
    EXPECT_EQ(u->GetHP(), 250);
    EXPECT_EQ(u->GetMP(), 40);
    EXPECT_EQ(u->GetKindCopy(), 1005);
    // 255 stands for no team yet in all three team fields.
    EXPECT_EQ(u->GetTeam(), 255);
    EXPECT_EQ(u->GetTeam2(), 255);
    EXPECT_EQ(u->GetOriginalTeam(), 255);
    EXPECT_EQ(u->IsSelected(), 0);
    EXPECT_EQ(u->IsCloaked(), 0);
    EXPECT_FLOAT_EQ(u->GetScaleX(), 0.85f);
    EXPECT_EQ(u->extraWord, 2);
    EXPECT_EQ(u->renderOption1, 0);  // a flyer
    EXPECT_EQ(u->renderOption2, 1);
    // Without an attacker the count is -1, not 0, so code that loops or tests on it must allow for
    // a negative value.
    EXPECT_EQ(u->GetWeaponCount(), -1);
    EXPECT_EQ(u->GetCurrentWeaponIndex(), 0);
    EXPECT_EQ(u->GetBuilderIndex(), -1);
    EXPECT_EQ(u->GetCarrierIndex(), -1);
    EXPECT_EQ(u->GetLinkIndex(), -1);
    EXPECT_EQ(u->GetLinkedObject(), nullptr);
    i16 rally[3] = {1, 2, 3};
    // 0 says that no rally point is set; the caller has to look at the answer before using the
    // array.
    EXPECT_EQ(u->GetRallyPoint(rally), 0);
    // The first two coordinates travel packed in one value, the third on its own.
    u->SetRallyPoint(static_cast<i32>(Pack_XY(40, 50)), 6);
    EXPECT_EQ(u->GetRallyPoint(rally), 1);
    EXPECT_EQ(rally[0], 40);
    EXPECT_EQ(rally[1], 50);
    EXPECT_EQ(rally[2], 6);
    EXPECT_NE(u->GetMotionTable(), nullptr);
    EXPECT_EQ(u->GetMajorType(), MAJOR_UNIT);

    // A second kind with the opposite values, showing that the extra word, the render options and
    // the scale are chosen per unit and are not fixed defaults.
    Define(1560);
    auto* site = new OpenUnit(1560);
    EXPECT_EQ(site->extraWord, 1);
    EXPECT_EQ(site->renderOption1, 1);
    EXPECT_EQ(site->renderOption2, 0);
    EXPECT_FLOAT_EQ(site->GetScaleX(), 1.0f);
}

TEST_F(UnitConstruction, CloakAndUpgradeBits) {
    Define(1005);
    auto* u = new OpenUnit(1005);
    // Levels up to and including 100 count as cloaked and higher ones do not, so a zeroed level
    // means cloaked.
    const struct {
        u8 level;
        i32 cloaked;
    } cloaks[] = {{0, 1}, {100, 1}, {101, 0}, {255, 0}};
    for (const auto& c : cloaks) {
        u->cloakLevel = c.level;
        EXPECT_EQ(u->IsCloaked(), c.cloaked) << int(c.level);
    }
    u->SetUpgradeBit(0);
    // Upgrade n sits one place up, at 1 << (n + 1): 0 gives 0x2 and 3 gives 0x10. The test returns
    // the masked bit itself, so compare it with 0 and not with 1.
    EXPECT_EQ(u->GetUpgradeBitsA(), 0x2);
    EXPECT_EQ(u->TestUpgradeBit(0), 0x2);
    EXPECT_EQ(u->TestUpgradeBit(1), 0);
    u->SetUpgradeBit(3);
    EXPECT_EQ(u->TestUpgradeBit(3), 0x10);
    u->ClearUpgradeBit(0);
    // Both upgrades together were 0x12; clearing 0 takes away 0x2 and leaves the other alone.
    EXPECT_EQ(u->GetUpgradeBitsB(), 0x10);
}

TEST_F(UnitConstruction, GoingAwayDestroysWhatTheUnitOwns) {
    Unit_Hooks.createAttacker = Hero_Weapons;
    Unit_Hooks.newWorkOrder = Recorded_Work;
    Define(1024);
    auto* u = new OpenUnit(1024);
    // Taken now, because the unit cannot be asked once it is deleted.
    const i32 index = u->InstanceIndex();
    // Drops whatever construction logged, so the list below holds only the teardown.
    Log.clear();
    delete u;
    EXPECT_EQ(Index2Ptr(index), nullptr);
    // The order is compared too: the weapons go first, then the work orders from the lowest number
    // up. This kind has none at 3, 5 and 6.
    const std::vector<std::string> want = {"weapons released", "work 0 destroyed",
                                           "work 1 destroyed", "work 2 destroyed",
                                           "work 4 destroyed", "work 7 destroyed"};
    EXPECT_EQ(Log, want);
}

TEST_F(UnitConstruction, CarrierAndLinkReferencesAreGivenBack) {
    Define(1005);
    auto* u = new OpenUnit(1005);
    auto* carrier = new Thing(1137);
    auto* linked = new Thing(1006);
    // Storing the index also takes a reference on the object it names, so these fields must be
    // changed through the setters and clearers to keep the counts right.
    u->SetCarrierIndex(carrier->InstanceIndex());
    u->SetLinkedInstance(linked->InstanceIndex());
    EXPECT_EQ(carrier->GetRefCount(), 2);
    EXPECT_EQ(linked->GetRefCount(), 2);
    EXPECT_EQ(u->GetLinkedObject(), linked);
    u->ClearCarrierIndex();
    u->ClearLinkedInstance();
    EXPECT_EQ(carrier->GetRefCount(), 1);
    EXPECT_EQ(linked->GetRefCount(), 1);
    EXPECT_EQ(u->GetCarrierIndex(), -1);
    EXPECT_EQ(u->GetLinkIndex(), -1);
    u->ClearCarrierIndex();  // nothing held: nothing to give back
    EXPECT_EQ(carrier->GetRefCount(), 1);
}

TEST_F(UnitConstruction, ALeftVehicleGoesToTheNeutralTeam) {
    ASSERT_EQ(CreateGameInfoManager(), 1);
    NeutralTeam neutral;
    Define(1005);
    auto* rider = new OpenUnit(1005);
    struct Case {
        i32 kind;
        bool neutralExists;
        i32 teamAfter;
    };
    // 1137 keeps team 2 because no neutral team exists, 1142 passes to team 8, and 1136 keeps team
    // 2 although the neutral team is there. So both the kind and the presence of that team decide.
    for (const Case& c : {Case{1137, false, 2}, Case{1142, true, 8}, Case{1136, true, 2}}) {
        Define(c.kind);
        auto* vehicle = new OpenUnit(static_cast<u16>(c.kind));
        vehicle->SetTeamIndex(2);
        rider->SetCarrierIndex(vehicle->InstanceIndex());
        GetGameInfoManager()->teams[8] = c.neutralExists ? &neutral : nullptr;
        rider->ClearCarrierIndex();
        // The reference is given back in all three cases, whether or not the team changes.
        EXPECT_EQ(vehicle->GetRefCount(), 1) << c.kind;
        EXPECT_EQ(vehicle->GetTeam(), c.teamAfter) << c.kind;
    }
    // The neutral team is a local object, so its slot is emptied before the manager is deleted.
    GetGameInfoManager()->teams[8] = nullptr;
    DeleteGameInfoManager();
}

TEST_F(UnitConstruction, AnEmptyUnitWaitsForItsLoad) {
    OpenUnit u;
    EXPECT_EQ(u.GetDefinition(), nullptr);
    EXPECT_EQ(u.InstanceIndex(), -1);
    // Selected and cloaked both read 1 here but 0 on a unit built from a definition, so neither
    // answer means anything before the load.
    EXPECT_EQ(u.IsSelected(), 1);
    EXPECT_EQ(u.IsCloaked(), 1);
    EXPECT_EQ(u.GetMotionTable(), nullptr);
    // The team and the scale, by contrast, already have their usual starting values.
    EXPECT_EQ(u.GetTeam(), 255);
    EXPECT_FLOAT_EQ(u.GetScaleX(), 0.85f);
}

TEST_F(UnitConstruction, PropertiesWithoutADefinitionStopTheProgram) {
    defs_test::Expect_Fatal(
        [] {
            // Built without a kind, so its definition is null. The flags are worked out from the
            // definition, and calling this before a load is fatal.
            OpenUnit u;
            u.SetProperty();
        },
        47762515, "Unit::SetProperty, def NULL");
}

TEST_F(UnitConstruction, TwoPartOperationsStopAPlainUnit) {
    Define(1005);
    // The kind is defined, so it is the operation itself that a plain unit refuses. The three
    // calls stop with different codes, which tell them apart.
    defs_test::Expect_Fatal([] { OpenUnit(1005).LaunchParts(0); }, 245235);
    defs_test::Expect_Fatal([] { OpenUnit(1005).RecallParts(0); }, 567354);
    defs_test::Expect_Fatal([] { OpenUnit(1005).CreateParts(2); }, 3238760);
}

}  // namespace
