// A unit's death in its fixed order, a rider and a carrier set free, the
// change of team and the enemy watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/fatal_error.h"
#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "tests/units/unit_fixture.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/registry/destealth_units.h"

namespace death_test {
using namespace order_test;
namespace {

// Shared log that ties the tests of this namespace together: the witnesses, the hold and the hooks
// below append a line through Note when the code under test calls them. The tests compare the
// whole vector, so an extra call, a missing call or a changed order fails alike. SetUp empties it,
// and a test that loops over several cases must clear it itself between them.
std::vector<std::string> Trace;

void Note(const std::string& s) {
    Trace.push_back(s);
}

// Opens the protected state of Unit through using declarations, so a test can set up one condition
// of a death directly instead of playing the game up to it. The two overrides replace answers that
// would otherwise come from Unit itself.
class DyingUnit : public Unit {
  public:
    explicit DyingUnit(u16 id, u8 teamNumber = 1) : Unit(id) { team = teamNumber; }
    using Unit::attachedObject;
    using Unit::attacker;
    using Unit::built;
    using Unit::cargo;
    using Unit::carrierFlag;
    using Unit::carrierIndex;
    using Unit::commandReady;
    using Unit::currentOrder;
    using Unit::detector;
    using Unit::effects1;
    using Unit::markerShown;
    using Unit::orderPhase;
    using Unit::pendingEffects;
    using Unit::producer;
    using Unit::queue;
    using Unit::queuedCount;
    using Unit::ridingFlag;
    using Unit::shadow;
    using Unit::team;
    using Unit::team2;
    using Unit::upgradeBits;
    using Unit::watchFlag;
    using Unit::watchRegion;
    i32 GetWatchRadius() override { return watchRadius; }
    i32 CanAttack(i32, K2Object*, i32) override { return mayAttack; }
    // Fixes the size of the watched region. At 300,300 a radius of 100 spans 200 to 400 on both
    // axes, the figures behind the corners checked in the region test.
    i32 watchRadius = 100;
    i32 mayAttack = 1;
};

// A map object that notes what a death asks of it: a rider, a carrier or
// an attached or shadow object.
class Witness : public K2ObjChild {
  public:
    // Enters itself in the instance table, because units refer to carriers, targets and the first
    // selected object by index. Without this a lookup by index would not find the witness.
    explicit Witness(const char* n, u16 kind = 1001) : name(n) {
        id = kind;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    void SetRiding(i32 v) override { Note(name + " riding " + std::to_string(v)); }
    void ClearCarrierIndex() override { Note(name + " forgets carrier"); }
    void SetLoaded(i32 v) override { Note(name + " loaded " + std::to_string(v)); }
    i32 SetAction(i32 a) override {
        Note(name + " action " + std::to_string(a));
        return 1;
    }
    void Select() override { Note(name + " takes commands"); }
    void UnloadPassenger(i32 n) override { Note(name + " unloads " + std::to_string(n)); }
    void ClearMark() override { Note(name + " mark cleared"); }
    void SetCarrier(i32 v) override { Note(name + " carrier " + std::to_string(v)); }
    i32 RemoveIfInserted() override {
        Note(name + " off the map");
        return 1;
    }
    // Notes a release from this one call site only, so other releases, such as the one of an
    // order's target, stay out of the trace. The base call must still run, since it keeps the
    // reference count the tests read.
    i32 Release(i32 u, u32 site) override {
        if (site == 99995325) Note(name + " released");
        return K2ObjChild::Release(u, site);
    }
    // Clears the whole command before setting its code, so a caller that reads another field gets
    // zero and not leftovers of its own buffer.
    Cmd* GetOrder(Cmd* out) override {
        *out = Cmd{};
        out->code = order;
        return out;
    }
    std::string name;
    i32 order = 0;
};

class NotingCargo : public StandInCargo {
  public:
    i32 Unload(i32 n) override {
        Note("hold unloads " + std::to_string(n));
        return 1;
    }
    i32 GetLoad() override { return load; }
    i32 load = 0;
};

// Replaces the hooks a death calls with lambdas that write to Trace, which makes the order of
// calls visible. The hook tables are global and outlive a test, so they are emptied on the way in
// and again on the way out.
class UnitDeath : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        for (StandInDef& d : kinds) Register_Definition(d.id, &d);
        Unit_Death_Hooks = {};
        Unit_Place_Hooks = {};
        Trace.clear();
        // The list of destealth units is global as well. It must start empty, because the first
        // test expects a count of exactly 1 after adding its unit.
        DeStealth_Reset();
        Unit_Hooks.panelEvent = [](i32 e) { Note("panel " + std::to_string(e)); };
        Unit_Hooks.removeFromSelection = [](K2Object*) {
            Note("leaves selection");
            return 1;
        };
        // Leaves the instance index and the last argument out of the line, so the expected text
        // does not depend on which slot the unit was given.
        Unit_Hooks.postGmEvent = [](i32 kind, i32 team, i32 index, i32 x, i32 y, i32) {
            Note("event " + std::to_string(kind) + " team " + std::to_string(team) + " at " +
                 std::to_string(x) + "," + std::to_string(y));
        };
        Unit_Hooks.releaseReservation = [](i32 team, K2Object*) {
            Note("reservation of team " + std::to_string(team));
        };
        UnitDeathHooks& h = Unit_Death_Hooks;
        // Reports one selected object, whose index each test chooses through FirstSelected.
        h.selectedCount = [] { return 1; };
        h.firstSelectedIndex = [] { return FirstSelected; };
        h.releaseProducerQueue = [](Unit*) { Note("producer queue"); };
        h.removeUnitFromGroups = [](K2Object*) { Note("groups"); };
        h.destroyShadow = [](Unit*) { Note("shadow"); };
        h.cleanUpParts = [](Unit*) { Note("parts"); };
        h.releaseCargo = [](Unit*) { Note("hold lets go"); };
        h.dropVisualWeapons = [](Unit*) { Note("weapons dropped"); };
        h.forgetFollowed = [](i32) { Note("not followed"); };
    }
    void TearDown() override {
        DeStealth_Reset();
        Unit_Death_Hooks = {};
        Unit_Place_Hooks = {};
        // Only tests that made a map come in here. The events are released while the map still
        // exists, and the pointer is cleared so the next test starts without a map.
        if (CurrentMap) {
            Map_Events_Release();
            delete CurrentMap;
            CurrentMap = nullptr;
        }
        OrderEnv::TearDown();
    }

    // Static so that a lambda without captures can read it. SetUp does not reset it, so a test
    // whose unit has markerShown set and is destroyed has to choose a value first.
    static inline i32 FirstSelected = 0;
    StandInDef kinds[6] = {StandInDef(1509), StandInDef(1104), StandInDef(1103),
                           StandInDef(1567), StandInDef(1051), StandInDef(1002)};
};

TEST_F(UnitDeath, DestroyUndoesTheUnitInItsFixedOrder) {
    auto* u = new DyingUnit(1509, 2);
    u->SetPositionRaw(Pack_XY(130, 70), 0);
    // The panel refresh looks this index up, so it has to name a living object. The next test
    // shows the stop that follows when it does not.
    FirstSelected = (new Witness("other"))->InstanceIndex();
    u->markerShown = 1;
    u->producer = new unit_test::StandInProducer;
    u->upgradeBits = 0x4;
    auto* shade = new Witness("shade");
    u->shadow = shade;
    AddDeStealthUnit(u);
    ASSERT_EQ(DeStealthCount, 1);
    u->built = 1;
    auto* target = new Witness("target");
    Cmd attack{CMD_APPEND, 1, ORDER_ATTACK, 2, u->InstanceIndex(), target->InstanceIndex()};
    u->AppendOrder(&attack);
    // Read after the order is appended, so the count includes what the queue holds. Destroy
    // empties the queue, and the count must then be one lower.
    const i32 targetRefs = target->GetRefCount();
    auto* attached = new Witness("attached");
    attached->AddRef(0, 0);
    u->attachedObject = attached;
    // This bit stands for an open reservation: Destroy answers it with the "reservation of team 2"
    // line and clears the bit.
    u->pendingEffects = 0x800;

    i32 result = 0;
    EXPECT_EQ(Fatal_Of([&] { result = u->Destroy(); }), 0);
    EXPECT_EQ(result, 1);
    // The destroyShadow hook only notes its call and leaves the pointer set, so the test clears it
    // by hand before the unit is torn down.
    u->shadow = nullptr;

    const std::vector<std::string> got = Trace;
    const std::vector<std::string> expected = {"leaves selection",
                                               "panel 3",
                                               "panel 1",
                                               "producer queue",
                                               "groups",
                                               "shadow",
                                               "event 3 team 2 at 130,70",
                                               "attached released",
                                               "reservation of team 2",
                                               "not followed"};
    EXPECT_EQ(got, expected);
    // Life state 1 marks a destroyed unit. One that is merely taken off the map keeps 0, as the
    // removal test further down checks.
    EXPECT_EQ(u->GetLifeState(), 1);
    EXPECT_EQ(DeStealthCount, 0);
    EXPECT_EQ(target->GetRefCount(), targetRefs - 1);
    EXPECT_EQ(u->queuedCount, 0);
    EXPECT_EQ(u->attachedObject, nullptr);
    EXPECT_EQ(u->pendingEffects & 0x800, 0u);
}

TEST_F(UnitDeath, ThePanelRefreshStopsWhenTheFirstSelectedIndexNamesNoObject) {
    struct Case {
        i32 first;
        const char* report;
    };
    // The first two values lie just outside the table, one below 0 and one at its upper bound, and
    // share an error number. 77 is inside the range but its slot holds no object, which gives the
    // other number.
    const Case cases[] = {
        {-1, "Error# 02053586"}, {MAX_INSTANCES, "Error# 02053586"}, {77, "Error# 02053587"}};
    // The stop writes its abort report in the current folder.
    TempDir dir(true);
    for (const Case& c : cases) {
        auto* u = new DyingUnit(1002);
        u->markerShown = 1;
        FirstSelected = c.first;
        // The stop ends the process, so each case runs in a child and is judged by its exit code
        // and error output. If Destroy returned, "no stop" would show up in the failure message.
        ChildResult result = Run_In_Child([&] {
            Install_Fatal_Report();
            u->Destroy();
            std::printf("no stop\n");
        });
        EXPECT_EQ(result.status, static_cast<int>(FATAL_EXIT_CODE)) << c.first << result.out;
        EXPECT_NE(result.err.find(c.report), std::string::npos) << c.first << result.err;
    }
}

// markerShown is left at 0, so no selection or panel lines appear. The parts must be cleaned up
// before the hold lets its passengers go.
TEST_F(UnitDeath, PartKindsCleanUpAndAHoldOfAGroundUnitLetsItsPassengersGo) {
    auto* parts = new DyingUnit(1104);
    parts->cargo = new NotingCargo;
    parts->Destroy();
    EXPECT_EQ(Trace, (std::vector<std::string>{"parts", "hold lets go", "not followed"}));
}

TEST_F(UnitDeath, ADestroyedCarrierFreesItsPassengerStanding) {
    auto* carrier = new DyingUnit(1002);
    auto* hold = new NotingCargo;
    auto* rider = new Witness("rider");
    hold->passenger = rider;
    carrier->cargo = hold;
    // The flag and the passenger in the hold are both set up here. The rider is released step by
    // step first, and only then does the hold unload slot 0.
    carrier->carrierFlag = 1;
    carrier->Destroy();
    EXPECT_EQ(Trace,
              (std::vector<std::string>{"rider riding 0", "rider forgets carrier", "rider loaded 0",
                                        "rider action 1", "hold unloads 0", "not followed"}));
    EXPECT_EQ(carrier->IsCarrier(), 0);
}

TEST_F(UnitDeath, ADestroyedRiderFreesItsCarrier) {
    for (bool building : {false, true}) {
        Trace.clear();
        auto* carrier = new Witness("carrier");
        auto* rider = new DyingUnit(1002);
        rider->SetCarrierIndex(carrier->InstanceIndex());
        rider->ridingFlag = 1;
        // With this bit set the carrier must be told to take commands again, and that comes before
        // anything else is undone.
        if (building) rider->effects1 = 0x20000;
        // Taken after SetCarrierIndex, so it includes the rider's reference to its carrier.
        // Destroy gives back exactly one.
        const i32 refs = carrier->GetRefCount();
        rider->Destroy();
        std::vector<std::string> want = {"carrier unloads 0", "carrier mark cleared",
                                         "carrier carrier 0", "not followed"};
        if (building) want.insert(want.begin(), "carrier takes commands");
        EXPECT_EQ(Trace, want) << building;
        EXPECT_EQ(rider->carrierIndex, -1);
        EXPECT_EQ(rider->IsRiding(), 0);
        EXPECT_EQ(carrier->GetRefCount(), refs - 1);
    }
}

// A change to the same team returns 0 and has no effect. A real change releases the reservation
// for the old team 3, then posts event 18 for team 3 and event 2 for the new team 5. GetTeam2
// keeps the old number.
TEST_F(UnitDeath, ChangeTeamPostsBothEventsAndReportsReEducatedKinds) {
    static std::vector<i32> reported;
    reported.clear();
    Unit_Death_Hooks.reportReEducated = [](i32 team, i32 kind) {
        reported.insert(reported.end(), {team, kind});
    };
    auto* u = new DyingUnit(1103, 3);
    u->SetPositionRaw(Pack_XY(40, 50), 0);
    u->commandReady = 0;
    EXPECT_EQ(u->ChangeTeam(3), 0);
    EXPECT_TRUE(Trace.empty());

    u->pendingEffects = 0x800;
    EXPECT_EQ(u->ChangeTeam(5), 1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"reservation of team 3", "event 18 team 3 at 40,50",
                                               "event 2 team 5 at 40,50"}));
    EXPECT_EQ(u->GetTeam(), 5);
    EXPECT_EQ(u->GetTeam2(), 3);
    EXPECT_EQ(u->commandReady, 1);
    // The pair is the new team followed by the kind. Kind 1103 is reported, while the plain 1002
    // below is not.
    EXPECT_EQ(reported, (std::vector<i32>{5, 1103}));

    reported.clear();
    auto* plain = new DyingUnit(1002, 3);
    plain->ChangeTeam(4);
    EXPECT_TRUE(reported.empty());
}

TEST_F(UnitDeath, RefreshFromTeamMarksTheSightOfAUnitTheLocalTeamSees) {
    static std::vector<u32> marked;
    marked.clear();
    Unit_Place_Hooks.fogMarkSight = [](u32 xy, i32) { marked.push_back(xy); };
    for (i32 sees : {0, 1}) {
        // The hook lambdas cannot capture the loop variable, so one of two fixed answers is
        // chosen. Only the second pass may mark sight, hence a single position in the list after
        // both.
        Unit_Hooks.localTeamCanSeeUnit =
            sees ? [](K2Object*) { return 1; } : [](K2Object*) { return 0; };
        auto* u = new DyingUnit(1002);
        u->SetPositionRaw(Pack_XY(64, 96), 0);
        u->RefreshFromTeam();
        EXPECT_EQ(u->GivesSight(), sees);
    }
    EXPECT_EQ(marked, std::vector<u32>{Pack_XY(64, 96)});
}

// Adds what a watch needs: a map with a grid, unused region slots and a target search that answers
// with Found. Found starts as null, so a watch begins without an attack unless a test sets it.
class UnitWatch : public UnitDeath {
  protected:
    void SetUp() override {
        UnitDeath::SetUp();
        CurrentMap = new Map;
        ASSERT_EQ(CurrentMap->AllocGrid(16, 32), 1);
        Map_Events_MarkUnused();
        Found = nullptr;
        Unit_Death_Hooks.findTargetFor = [](Unit*, i32) { return Found; };
    }
    static inline K2Object* Found = nullptr;
};

// Removal shares the selection and shadow steps with a death but refreshes no panel and posts no
// event.
TEST_F(UnitWatch, RemovalLeavesTheSelectionTakesTheShadowOffAndStopsWatching) {
    auto* u = new DyingUnit(1002);
    auto* shade = new Witness("shade");
    u->shadow = shade;
    u->markerShown = 1;
    u->StartWatch();
    ASSERT_EQ(u->watchFlag, 1);
    EXPECT_EQ(u->RemoveIfInserted(), 1);
    EXPECT_EQ(Trace, (std::vector<std::string>{"leaves selection", "shade off the map"}));
    EXPECT_EQ(u->watchFlag, 0);
    EXPECT_EQ(u->GetLifeState(), 0);
    u->shadow = nullptr;
}

TEST_F(UnitDeath, CargoRoomIsTwelveLessTheLoadWithAHoldAndNoneWithout) {
    auto* carrier = new DyingUnit(1002);
    EXPECT_EQ(carrier->GetCargoCapacity(), 0);
    EXPECT_EQ(carrier->GetCargoFree(), 0);
    auto* hold = new NotingCargo;
    hold->load = 5;
    carrier->cargo = hold;
    EXPECT_EQ(carrier->GetCargoCapacity(), 12);
    // 12 less the load of 5 leaves 7. Without a hold both answers are 0, so the free room never
    // goes negative there.
    EXPECT_EQ(carrier->GetCargoFree(), 7);
}

TEST_F(UnitWatch, StartRegistersTheRegionOnceAndStopDropsIt) {
    auto* u = new DyingUnit(1002);
    u->SetPositionRaw(Pack_XY(300, 300), 0);
    EXPECT_EQ(u->StartWatch(), 1);
    ASSERT_EQ(u->watchFlag, 1);
    const i32 slot = u->watchRegion;
    ASSERT_GE(slot, 0);
    // The corners are in cells, not in points: 200 / 64 gives 3 and 400 / 64 gives 6 in whole
    // numbers.
    EXPECT_EQ(Map_Event_Regions[slot].topLeft, static_cast<i32>(Pack_XY(3, 3)));
    EXPECT_EQ(Map_Event_Regions[slot].bottomRight, static_cast<i32>(Pack_XY(6, 6)));
    // A second start must succeed without taking another slot, otherwise the first region would
    // stay registered with nobody to drop it.
    EXPECT_EQ(u->StartWatch(), 1);
    EXPECT_EQ(u->watchRegion, slot);
    EXPECT_EQ(u->StopWatch(), 1);
    EXPECT_EQ(u->watchFlag, 0);
    EXPECT_EQ(u->watchRegion, -1);
    EXPECT_EQ(Map_Event_Regions[slot].used, 0);

    auto* structure = new DyingUnit(1509);
    // For a structure the call reports success yet registers nothing, so the return value alone
    // does not tell whether a watch is running.
    EXPECT_EQ(structure->StartWatch(), 1);
    EXPECT_EQ(structure->watchFlag, 0);
}

TEST_F(UnitWatch, ARiderOfAMovingCarrierStopsWatching) {
    for (i32 order : {3000, 4006, 4013, 3002}) {
        auto* carrier = new Witness("carrier");
        carrier->order = order;
        auto* rider = new DyingUnit(1002);
        // Starts the watch while the unit is still on foot. With a carrier under order 3000, 4006
        // or 4013 the second start must then drop that watch and return 0, while 3002 leaves it
        // running.
        rider->StartWatch();
        rider->SetCarrierIndex(carrier->InstanceIndex());
        rider->ridingFlag = 1;
        const bool moving = order != 3002;
        EXPECT_EQ(rider->StartWatch(), moving ? 0 : 1) << order;
        EXPECT_EQ(rider->watchFlag, moving ? 0 : 1) << order;
        rider->StopWatch();
    }
}

TEST_F(UnitWatch, AFoundTargetIsAttackedAfterTheRunningOrderResumes) {
    auto* u = new DyingUnit(1002);
    auto* enemy = new DyingUnit(1002, 2);
    Found = enemy;
    u->currentOrder = Cmd{CMD_REPLACE, 1, 3002, 1, u->InstanceIndex(), 0, 0, 9, 5, 6, 0};
    u->orderPhase = 1;
    u->StartWatch();
    // The attack goes in front and the interrupted order 3002 is queued behind it, so the unit
    // takes up its old work after the fight.
    ASSERT_EQ(u->queuedCount, 2);
    EXPECT_EQ(u->queue[0].code, ORDER_ATTACK_B);
    EXPECT_EQ(u->queue[0].param1, enemy->InstanceIndex());
    EXPECT_EQ(u->queue[0].param3, 0);
    EXPECT_EQ(u->queue[1].code, 3002);
    u->StopWatch();

    auto* refusing = new DyingUnit(1002);
    // Found still names the enemy here, so the empty queue comes from CanAttack answering 0 and
    // not from a missing target.
    refusing->mayAttack = 0;
    refusing->StartWatch();
    EXPECT_EQ(refusing->queuedCount, 0);
    refusing->StopWatch();
}

}  // namespace
}  // namespace death_test
