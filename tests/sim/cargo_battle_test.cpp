// Transports and carriers of the demo definitions in the demo battle: what
// a hold takes, which passenger an unload puts down and how it comes back,
// the pick-up's reach, the seats that take no one inside, a hold's saved
// size, and passengers that find no spot staying aboard.
#include <cstdio>
#include <string>

#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle_fixture.h"
#include "units/cargo/cargo.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_target.h"

namespace {

using control_battle::Run_For;
using control_battle::Spawn;

// Kind ids of the demo definitions. The expected strings lean on their sizes: a kubel holds 12, a
// spearman takes 1 and a galley 3, so a change to those definitions shows up here as changed
// numbers.
constexpr i32 KUBEL = 1110;
constexpr i32 GALLEY = 1101;
constexpr i32 SPEARMAN = 1001;
constexpr i32 GATHERER = 1080;
constexpr i32 HORSE_KIND = 1137;
constexpr i32 BARRACKS = 1516;

// The cast is unchecked, so pass only units that carry a Cargo. The callers here pass kubels and
// horses, kinds for which Cargo_New makes one; for a spearman's id it gives null.
Cargo* Hold(Unit* u) {
    return static_cast<Cargo*>(u->GetCargo());
}

// The result of GetOrder is dropped: the Cmd starts zeroed, so a unit for which nothing is written
// reads as code 0.
i32 Order_Code(Unit* u) {
    Cmd c{};
    u->GetOrder(&c);
    return c.code;
}

// n spearmen of team 0 taken into the hold.
void Fill(Cargo* hold, int n) {
    // Load's answer is not looked at, so a caller must keep n within the free room. The spearmen
    // are added to what the hold already has.
    for (int i = 0; i < n; ++i) hold->Load(Spawn(SPEARMAN, 0));
}

// The point `at` is x, y and a third value that is passed on unchanged. Only x is shifted, so dx
// is the whole distance between the point and the unit.
void Move_Beside(Unit* u, const i16* at, i32 dx) {
    u->SetPosition(Pack_XY(at[0] + dx, at[1]), at[2]);
}

class CargoBattle : public DemoBattleFixture {};

// Load answers 1 for a unit taken and 0 for one refused, so the sum over the loop counts the
// spearmen that went in. The thirteenth meets a full hold and leaves count and room at 12.
TEST_F(CargoBattle, WhatAHoldTakesAndWhatItRefuses) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit* kubel = Spawn(KUBEL, 0);
        Cargo* hold = Hold(kubel);
        int taken = 0;
        for (int i = 0; i < 12; ++i) taken += hold->Load(Spawn(SPEARMAN, 0));
        Unit* extra = Spawn(SPEARMAN, 0);
        std::printf("taken %d count %d room %d 13th %d | ", taken, hold->GetCount(),
                    hold->GetLoad(), hold->Load(extra));
        // Ten spearmen leave 12 - 10 = 2 free, too little for the galley's 3 but enough for one
        // more spearman. The answers are the same whichever Load runs first, since 1 free would
        // refuse the galley too. The extra spearman can go in here because the first hold refused
        // it.
        Cargo* second = Hold(Spawn(KUBEL, 0));
        Fill(second, 10);
        Unit* galley = Spawn(GALLEY, 0);
        std::printf("size %d with 2 free %d, size 1 %d | ", galley->GetCargoSize(),
                    second->Load(galley), second->Load(extra));
        std::printf("inside: on map %d loaded %d | ", extra->IsInserted(), extra->IsLoaded());
        Unit* dead = Spawn(SPEARMAN, 0);
        // Far more damage than a spearman has, and it counts at once: no tick runs before Load is
        // asked to take the dead unit.
        dead->ChangeHP(-100000);
        std::printf("dead %d null %d | ", Hold(Spawn(KUBEL, 0))->Load(dead),
                    Hold(Spawn(KUBEL, 0))->Load(nullptr));
        Unit* horse = Spawn(HORSE_KIND, 0);
        Unit* rider = Spawn(SPEARMAN, 0);
        // The mark on the carrier itself makes Load refuse. With it cleared the same rider is
        // accepted, yet stays on the map, so a 1 from a carrier with seats does not mean that the
        // unit went inside.
        horse->SetMark();
        const i32 marked = Hold(horse)->Load(rider);
        horse->ClearMark();
        std::printf("seats %d marked %d clear %d on map %d", Hold(horse)->IsRideCargo(), marked,
                    Hold(horse)->Load(rider), rider->IsInserted());
    });
    EXPECT_EQ(out,
              "taken 12 count 12 room 12 13th 0 | size 3 with 2 free 0, size 1 1 | inside: on map "
              "0 loaded 1 | dead 0 null 0 | seats 1 marked 0 clear 1 on map 1");
}

// Two spearmen with a gatherer between them tell the search order apart: unloading by kind takes
// the spearman loaded last and leaves the first aboard, so the count goes from 3 to 2.
TEST_F(CargoBattle, UnloadsPutDownTheLatestOfAKindAndGiveUnitsAStandOrder) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* kubel = Spawn(KUBEL, 0);
        Cargo* hold = Hold(kubel);
        Unit* first = Spawn(SPEARMAN, 0);
        Unit* gatherer = Spawn(GATHERER, 0);
        Unit* latest = Spawn(SPEARMAN, 0);
        for (Unit* u : {first, gatherer, latest}) hold->Load(u);
        std::printf("by id %d: latest %d %d first %d count %d | ", hold->UnloadById(SPEARMAN),
                    latest->IsInserted(), latest->IsLoaded(), first->IsLoaded(), hold->GetCount());
        // The answer is 1 even though no kubel is aboard and the count stays 2. A caller that must
        // know whether someone left has to compare counts.
        std::printf("absent kind %d count %d | ", hold->UnloadById(KUBEL), hold->GetCount());
        i16 at[3];
        kubel->GetPosition(at);
        // Empties what is left, the first spearman and the gatherer. The gatherer must come down
        // less than 100 from the carrier on each axis.
        hold->UnloadAll();
        i16 p[3];
        gatherer->GetPosition(p);
        std::printf("all: count %d room %d, on map %d %d, near %d | ", hold->GetCount(),
                    hold->GetLoad(), first->IsInserted(), gatherer->IsInserted(),
                    std::abs(p[0] - at[0]) < 100 && std::abs(p[1] - at[1]) < 100);
        // The stand orders run from the next tick.
        Run_For(battle, 2);
        std::printf("orders %d %d %d", Order_Code(latest), Order_Code(first), Order_Code(gatherer));
    });
    EXPECT_EQ(out,
              "by id 1: latest 1 0 first 1 count 2 | absent kind 1 count 2 | all: count 0 room 0, "
              "on map 1 1, near 1 | orders 6000 6000 6000");
}

// A plain structure put down keeps what it was doing: no stand order.
TEST_F(CargoBattle, APlainStructurePutDownGetsNoStandOrder) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Cargo* hold = Hold(Spawn(KUBEL, 0));
        Unit* barracks = Spawn(BARRACKS, 0);
        Unit* spearman = Spawn(SPEARMAN, 0);
        // Read before loading, as the value the barracks must still show afterwards. The spearman
        // goes through the same unload and does end with 6000, which shows that the difference
        // lies in the passenger's kind.
        const i32 before = Order_Code(barracks);
        std::printf("taken %d %d | ", hold->Load(barracks), hold->Load(spearman));
        hold->UnloadAll();
        Run_For(battle, 2);
        std::printf("on map %d, orders %d %d", barracks->IsInserted(),
                    Order_Code(barracks) == before, Order_Code(spearman));
    });
    EXPECT_EQ(out, "taken 1 1 | on map 1, orders 1 6000");
}

TEST_F(CargoBattle, APickUpWaitsAtSixtyPixelsAndTakesTheUnitInAtFiftyNine) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* kubel = Spawn(KUBEL, 0);
        Cargo* hold = Hold(kubel);
        Unit* u = Spawn(SPEARMAN, 0);
        i16 at[3];
        kubel->GetPosition(at);
        Move_Beside(u, at, 60);
        // StartPickupTask takes no argument: the unit to fetch is the carrier's first target, so
        // this has to be set before the task starts.
        static_cast<UnitTarget*>(kubel->GetTarget1())->SetUnit(u, 1);
        // Taken after the target is set, so the later differences count only the pick-up's own
        // hold on the carrier: one reference while it runs, given back when it ends.
        const i32 refs = kubel->GetRefCount();
        std::printf("start %d again %d refs +%d | ", hold->StartPickupTask(),
                    hold->StartPickupTask(), kubel->GetRefCount() - refs);
        Run_For(battle, 8);
        std::printf("at 60: state %d loaded %d | ", hold->GetState(), u->IsLoaded());
        // The limit is strict. Eight ticks at exactly 60 leave the task waiting in state 3, while
        // one pixel nearer the unit is aboard and the state back to 0 within three ticks.
        Move_Beside(u, at, 59);
        Run_For(battle, 3);
        std::printf("at 59: state %d picking %d loaded %d count %d refs +%d", hold->GetState(),
                    hold->IsPickingUp(), u->IsLoaded(), hold->GetCount(),
                    kubel->GetRefCount() - refs);
    });
    EXPECT_EQ(out,
              "start 1 again 0 refs +1 | at 60: state 3 loaded 0 | at 59: state 0 picking 0 loaded "
              "1 count 1 refs +0");
}

TEST_F(CargoBattle, CarriersSeatRidersAndTakeNoOneInside) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        // Asks Cargo_New directly, with no unit behind it. Null, printed as -1, means the kind
        // carries no one; otherwise the object belongs to the caller and is deleted here.
        for (i32 id : {1112, 1115, 1137, 1142, 1052, 1101, 1102, 1110, 1001}) {
            Cargo* made = Cargo_New(id);
            std::printf("%d:%d ", id, made ? made->IsRideCargo() : -1);
            delete made;
        }
        Unit* horse = Spawn(HORSE_KIND, 0);
        Unit* u = Spawn(SPEARMAN, 0);
        i16 seat[3];
        // The unit is placed 10 from the ride point, not from the horse's own position as in the
        // kubel's pick-up.
        horse->GetRidePoint(seat);
        Move_Beside(u, seat, 10);
        static_cast<UnitTarget*>(horse->GetTarget1())->SetUnit(u, 1);
        // The task starts as it does for a hold, but when it is over the count is still 0 and the
        // unit is on the map, not loaded.
        const i32 started = Hold(horse)->StartPickupTask();
        Run_For(battle, 4);
        std::printf("| started %d picking %d count %d loaded %d on map %d", started,
                    Hold(horse)->IsPickingUp(), Hold(horse)->GetCount(), u->IsLoaded(),
                    u->IsInserted());
    });
    EXPECT_EQ(
        out,
        "1112:1 1115:1 1137:1 1142:1 1052:1 1101:0 1102:0 1110:0 1001:-1 | started 1 picking 0 "
        "count 0 loaded 0 on map 1");
}

TEST_F(CargoBattle, AHoldSavesEighteenBytesAndFourPerPassenger) {
    const std::string file = dir.file("HOLD");
    const std::string out = In_Battle([&](Sim_Battle&) {
        Cargo* hold = Hold(Spawn(KUBEL, 0));
        // The same hold serves both rounds, so the fills add up: 0 passengers, then 0 + 3. The
        // sizes follow as 18 and 18 + 3 * 4 = 30.
        for (int n : {0, 3}) {
            Fill(hold, n);
            SaveLoadManager s;
            if (!s.Open4Save(file.c_str()) || !s.BeginBlock(1000)) std::_Exit(6);
            // Measured from after BeginBlock, so what opening the block writes is not counted as
            // the hold's.
            const i32 from = s.Tell();
            hold->DoSL(&s);
            std::printf("%d:%d ", hold->GetCount(), s.Tell() - from);
        }
    });
    EXPECT_EQ(out, "0:18 3:30 ");
}

// A passenger with no spot to stand on (here one whose shape gives no box
// to place) stays aboard; the game goes on and the others leave.
TEST_F(CargoBattle, APassengerWithNoSpotStaysAboardAndTheOthersLeave) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Cargo* hold = Hold(Spawn(KUBEL, 0));
        Unit* a = Spawn(SPEARMAN, 0);
        Unit* stuck = Spawn(SPEARMAN, 0);
        Unit* c = Spawn(GATHERER, 0);
        for (Unit* u : {a, stuck, c}) hold->Load(u);
        // Kept so that it can be put back below; without it the last unload would find no spot
        // either.
        Motion* motion = stuck->GetMotionTable();
        stuck->SetMotion(static_cast<Motion*>(nullptr));
        std::printf("all %d: count %d first %d, left %d %d | ", hold->UnloadAll(), hold->GetCount(),
                    hold->GetFirstPassenger() == stuck, a->IsInserted(), c->IsInserted());
        // Again the answer is 1 though the only spearman aboard could not leave. The count and the
        // passenger's loaded state tell what happened.
        std::printf("by id %d: count %d loaded %d | ", hold->UnloadById(SPEARMAN), hold->GetCount(),
                    stuck->IsLoaded());
        stuck->SetMotion(motion);
        std::printf("room again %d: count %d on map %d", hold->UnloadById(SPEARMAN),
                    hold->GetCount(), stuck->IsInserted());
    });
    EXPECT_EQ(out,
              "all 1: count 1 first 1, left 1 1 | by id 1: count 1 loaded 1 | room again 1: count "
              "0 on map 1");
}

TEST_F(CargoBattle, PassengersDieWithTheirTransport) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* kubel = Spawn(KUBEL, 0);
        Unit* a = Spawn(SPEARMAN, 0);
        Unit* b = Spawn(GATHERER, 0);
        Hold(kubel)->Load(a);
        Hold(kubel)->Load(b);
        // Fetched while the carrier lives and read right after its death, before a tick runs: by
        // then both passengers are dead and the hold is already empty.
        Cargo* hold = Hold(kubel);
        kubel->ChangeHP(-100000);
        std::printf("dead %d %d count %d room %d", a->GetLifeState(), b->GetLifeState(),
                    hold->GetCount(), hold->GetLoad());
        Run_For(battle, 40);
    });
    EXPECT_EQ(out, "dead 1 1 count 0 room 0");
}

// A passenger killed aboard (as a timed effect running out off the map
// kills it) leaves the hold, whether it names its carrier by index or the
// hold is searched for it; the others stay and are put down, and the game
// saves and runs on.
TEST_F(CargoBattle, APassengerThatDiesAboardLeavesTheHold) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        // One round for each way of finding the hold: first the dying passenger is left as loading
        // made it, then it is given its carrier's index by hand.
        for (bool named : {false, true}) {
            Unit* kubel = Spawn(KUBEL, 0);
            Unit* a = Spawn(SPEARMAN, 0);
            Unit* dying = Spawn(GATHERER, 0);
            Unit* c = Spawn(SPEARMAN, 0);
            Cargo* hold = Hold(kubel);
            for (Unit* u : {a, dying, c}) hold->Load(u);
            if (named) dying->SetCarrierIndex(kubel->InstanceIndex());
            dying->ChangeHP(-100000);
            K2Object* aboard[CARGO_CAPACITY];
            i32 n = 0;
            // The list must close over the gap: of a, dying and c, the entries 0 and 1 are then a
            // and c, in loading order, and the room used falls from 3 to 2.
            hold->GetPassengers(&n, aboard, CARGO_CAPACITY);
            std::printf("named %d: dead %d count %d room %d order %d %d | ", named,
                        dying->GetLifeState(), n, hold->GetLoad(), aboard[0] == a, aboard[1] == c);
            hold->UnloadAll();
            std::printf("put down %d %d %d | ", hold->GetCount(), a->IsInserted(), c->IsInserted());
        }
        // Run once after both rounds, so the ticks and the save cover both deaths in one battle.
        Run_For(battle, 40);
        std::printf("saved %d", battle.Save("DIED.SAV") ? 1 : 0);
    });
    EXPECT_EQ(out,
              "named 0: dead 1 count 2 room 2 order 1 1 | put down 0 1 1 | named 1: dead 1 count 2 "
              "room 2 order 1 1 | put down 0 1 1 | saved 1");
}

// Every machine's digest holds the holds: dropping an entry alone changes it.
TEST_F(CargoBattle, TheStateDigestCoversTheHold) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Cargo* hold = Hold(Spawn(KUBEL, 0));
        hold->Load(Spawn(SPEARMAN, 0));
        // No tick runs between the two digests, so a difference can only come from the Unload
        // between them.
        const u64 aboard = Hash_Game_State();
        hold->Unload(0);
        std::printf("%d", Hash_Game_State() != aboard);
    });
    EXPECT_EQ(out, "1");
}

}  // namespace
