// The transport orders on the demo's transports, given as a player's command
// gives them: a load of a unit larger than the free room ends at once, a
// transport fetches a unit that walks to board it, drives and unloads
// everybody at the point, and puts down one passenger kind; a load shows its
// effect when it ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/wire_lists.h"
#include "units/cargo/cargo.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"

namespace {

using control_battle::Run_For;
using control_battle::Spawn;

constexpr i32 TRANSPORT = 1110;
constexpr i32 BIG_PASSENGER = 1101;
constexpr i32 SOLDIER_KIND = 1001;
constexpr i32 WORKER_KIND = 1080;
constexpr i32 LOAD_EFFECT = 85;

// The cast is unchecked, so this is only for units whose cargo object is a Cargo. A null cargo
// stays null, and the callers here use the result without testing it.
Cargo* Hold_Of(Unit* u) {
    return static_cast<Cargo*>(u->GetCargo());
}

// Reads the order into a zeroed command, so the code stays 0 if nothing is written to it.
i32 Current_Code(Unit* u) {
    Cmd c{};
    u->GetOrder(&c);
    return c.code;
}

// Builds the command in the unit's own team and hands it straight to the instance, without going
// through a command list. Orders aimed at a unit or a kind leave x and y at 0, and z is then
// simply the ground height at that corner. Points must fit in 16 bits.
void Command(Unit* u, i32 code, i32 param1, i32 x = 0, i32 y = 0) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    c.param1 = param1;
    c.x = static_cast<i16>(x);
    c.y = static_cast<i16>(y);
    c.z = static_cast<i16>(CurrentMap->GetGroundHeight(x, y));
    SetCmd2Instance(&c);
}

// Runs until the test holds or the ticks run out: whether it held.
template <class Test>
bool Run_Until(Sim_Battle& battle, u32 ticks, Test test) {
    // The test comes before each tick, so a condition that already holds runs no tick at all.
    // After the last tick it is asked once more below, so a success on that tick still counts.
    for (u32 i = 0; i < ticks && !test(); ++i) Run_For(battle, 1);
    return test();
}

class TransportOrders : public DemoBattleFixture {};

TEST_F(TransportOrders, ALoadOfAUnitLargerThanTheFreeRoomEndsAtOnce) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* t = Spawn(TRANSPORT, 0);
        // Loaded directly, without orders or walking, so the hold is already this full when the
        // order arrives.
        for (int i = 0; i < 10; ++i) Hold_Of(t)->Load(Spawn(SOLDIER_KIND, 0));
        Unit* big = Spawn(BIG_PASSENGER, 0);
        Command(t, ORDER_LOAD, big->InstanceIndex());
        Run_For(battle, 2);
        std::printf("order %d picking %d loaded %d", Current_Code(t) == ORDER_LOAD,
                    Hold_Of(t)->IsPickingUp(), big->IsLoaded());
    });
    EXPECT_EQ(out, "order 0 picking 0 loaded 0");
}

TEST_F(TransportOrders, ATransportFetchesAUnitThatWalksToBoardIt) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* t = Spawn(TRANSPORT, 0);
        Unit* u = Spawn(SOLDIER_KIND, 0, 500);
        // Both sides get an order naming the other's instance: the transport to load the soldier,
        // the soldier to board the transport.
        Command(t, ORDER_LOAD, u->InstanceIndex());
        Command(u, ORDER_BOARD, t->InstanceIndex());
        Run_For(battle, 2);
        std::printf("running %d picking %d | ", Current_Code(t) == ORDER_LOAD,
                    Hold_Of(t)->IsPickingUp());
        const bool boarded = Run_Until(battle, 1500, [&] { return u->IsLoaded() != 0; });
        // The soldier counts as loaded before the transport's order has necessarily ended, so a
        // few more ticks pass before the order is read.
        Run_For(battle, 4);
        std::printf("boarded %d count %d off map %d order ended %d", boarded,
                    Hold_Of(t)->GetCount(), !u->IsInserted(), Current_Code(t) != ORDER_LOAD);
    });
    EXPECT_EQ(out, "running 1 picking 1 | boarded 1 count 1 off map 1 order ended 1");
}

// The load given through the command lists, as the player's right click
// sends it: the transport shows the load's effect once, when it ends.
TEST_F(TransportOrders, ALoadShowsItsEffectOnTheTransportWhenItEnds) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        // The hook is a plain function pointer, so its lambda can't capture; what it uses must be
        // static.
        static Unit* t = nullptr;
        static std::string shown;
        t = Spawn(TRANSPORT, 0);
        Unit* u = Spawn(SOLDIER_KIND, 0, 500);
        // Must be read before the hook is replaced on the next line, or the lambda would call
        // itself without end.
        static void (*show)(const SFXDef*, K2Object*) = Unit_Place_Hooks.createSFX;
        Unit_Place_Hooks.createSFX = [](const SFXDef* effect, K2Object* owner) {
            if (owner == t && effect == GetSFXDefByCode(LOAD_EFFECT))
                shown += std::to_string(GameTick) + " ";
            if (show) show(effect, owner);
        };
        Cmd load = wire_lists::Order(ORDER_LOAD, t->InstanceIndex(), u->InstanceIndex());
        // Due two ticks ahead. Given at tick 100 it is due at 102, and the one tick with the list
        // plus three more bring the game to 104 before the first check.
        load.executeTick = static_cast<i32>(GameTick) + 2;
        const std::vector<Cmd> orders{load};
        std::size_t next = 0;
        battle.Tick(orders, &next);
        Run_For(battle, 3);
        std::printf("running %d shown [%s] | ", Current_Code(t) == ORDER_LOAD, shown.c_str());
        const bool ended = Run_Until(battle, 1500, [&] { return Current_Code(t) != ORDER_LOAD; });
        // Each showing adds its tick and a space, so a single one has its first space at the very
        // end: "812 " finds it at 3 and has size 4, while "812 900 " has size 8. The empty check
        // is needed because a failed find plus one wraps to 0, which equals an empty string's
        // size.
        std::printf("ended %d shown once %d", ended,
                    !shown.empty() && shown.find(' ') + 1 == shown.size());
    });
    EXPECT_EQ(out, "running 1 shown [] | ended 1 shown once 1");
}

TEST_F(TransportOrders, UnloadAllAtDrivesFirstThenPutsEverybodyDown) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* t = Spawn(TRANSPORT, 0);
        Unit* a = Spawn(SOLDIER_KIND, 0);
        Unit* b = Spawn(WORKER_KIND, 0);
        Hold_Of(t)->Load(a);
        Hold_Of(t)->Load(b);
        i16 from[3];
        t->GetPosition(from);
        // The target is relative to where the transport spawned, about 224 pixels away, far enough
        // that it is still driving with both aboard after four ticks.
        const i32 x = from[0] + 200;
        const i32 y = from[1] + 100;
        Command(t, ORDER_UNLOAD_ALL_AT, 0, x, y);
        Run_For(battle, 4);
        std::printf("driving: count %d moving %d | ", Hold_Of(t)->GetCount(), t->IsMoving() != 0);
        const bool emptied = Run_Until(battle, 1500, [&] { return Hold_Of(t)->GetCount() == 0; });
        i16 at[3];
        t->GetPosition(at);
        i16 p[3];
        a->GetPosition(p);
        // The transport must be less than 40 pixels from the target on each axis, so 39 off passes
        // and 40 fails. The soldier is measured from the transport, not from the target, since it
        // is put down around it.
        std::printf("emptied %d there %d, put down near %d, on map %d %d, orders %d %d", emptied,
                    std::abs(at[0] - x) < 40 && std::abs(at[1] - y) < 40,
                    std::abs(p[0] - at[0]) < 100 && std::abs(p[1] - at[1]) < 100, a->IsInserted(),
                    b->IsInserted(), Current_Code(a), Current_Code(b));
    });
    EXPECT_EQ(out,
              "driving: count 2 moving 1 | emptied 1 there 1, put down near 1, on map 1 1, orders "
              "6000 6000");
}

TEST_F(TransportOrders, UnloadUnitPutsDownTheNamedKindOnly) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* t = Spawn(TRANSPORT, 0);
        Unit* a = Spawn(SOLDIER_KIND, 0);
        Unit* w = Spawn(WORKER_KIND, 0);
        Hold_Of(t)->Load(a);
        Hold_Of(t)->Load(w);
        // Here param1 carries a unit kind, not an instance index as in the load orders.
        Command(t, ORDER_UNLOAD_KIND, WORKER_KIND);
        Run_For(battle, 2);
        std::printf("worker %d soldier %d count %d order %d", w->IsInserted(), a->IsInserted(),
                    Hold_Of(t)->GetCount(), Current_Code(t) == ORDER_UNLOAD_KIND);
    });
    EXPECT_EQ(out, "worker 1 soldier 0 count 1 order 0");
}

}  // namespace
