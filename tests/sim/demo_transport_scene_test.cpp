// The transport scene of the demo's order script, run from the DEMO.ORD
// file torv-mkdemo writes: the west centre's transport takes the squad
// aboard, which leaves the map, drives across the valley and puts the squad
// down beside itself with a stand order each; a decoy appears at its spot
// and drains away, and a worker builds a watchtower by the west camp and
// goes back to its ki, all before the script ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_orders.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_orders.h"
#include "tools/demo/demo_transport.h"
#include "units/build/build_bits.h"
#include "units/cargo/cargo.h"
#include "units/orders/order_codes.h"
#include "units/unit/decoy_unit.h"

namespace {

// Runs the scripted battle to its last order tick and samples it after every tick, since most of
// what it checks has passed by the end. A SceneWatch latches the passing events: the fullest load,
// the unloading, the decoy's first sight and its falling HP. The tower and its builder are read
// once, after the loop. All findings are printed as flags and counts, and the test compares that
// text with one expected line.
constexpr int SCENE_SQUAD_SIZE = 4;
constexpr i32 SCENE_NEAR = 100;  // put down beside the transport
constexpr i32 SCENE_THERE = 40;  // the transport at the unload point
constexpr i32 SCENE_ACROSS = 400;
constexpr i32 SCENE_DECOY_MP = 20;
constexpr i32 SCENE_DRAIN_HP = 10;

// Tests a square, not a circle: each axis may differ by up to d inclusive, and the height is
// ignored. With d 100, an offset of (100, 100) still passes.
bool Scene_Within(const i16* a, const i16* b, i32 d) {
    return std::abs(a[0] - b[0]) <= d && std::abs(a[1] - b[1]) <= d;
}

i32 Scene_Code_Of(Unit* u) {
    Cmd c{};
    u->GetOrder(&c);
    return c.code;
}

// Gives null for an empty slot and for an instance that is not a Unit.
Unit* Scene_Unit_At(i32 index) {
    return dynamic_cast<Unit*>(InstTbl[index]);
}

// What the scene shows, noted tick by tick.
struct SceneWatch {
    Unit* transport = nullptr;
    int aboardAtOnce = 0;
    bool onMapWhileAboard = false;
    i16 fullAt[3] = {};
    bool emptied = false;
    int backBeside = 0, standing = 0;
    i16 unloadedAt[3] = {};
    // An index of -1 means that no decoy has been seen yet; Note_Decoy keeps searching until it is
    // set.
    i32 decoy = -1, makerMP = -1, decoyKind = 0, decoyTeam = -1;
    i16 decoyAt[3] = {};
    std::vector<i32> decoyHP;
    bool decoyGone = false;

    void Note_Decoy(Unit* maker) {
        if (decoy < 0) {
            // The scan runs on after a match, so with several live decoys on one tick the highest
            // index is kept.
            for (i32 i = 0; i < MAX_INSTANCES; ++i)
                if (auto* d = dynamic_cast<DecoyUnit*>(InstTbl[i]); d && d->GetLifeState() == 0) {
                    decoy = i;
                    decoyKind = d->ID();
                    decoyTeam = d->GetTeam();
                    d->GetPosition(decoyAt);
                    // Read on the tick the decoy is first seen, so that later changes of the
                    // maker's MP don't enter the price.
                    makerMP = maker->GetMP();
                }
            if (decoy < 0) return;
        }
        auto* d = dynamic_cast<DecoyUnit*>(InstTbl[decoy]);
        if (!d || d->GetLifeState() != 0) {
            decoyGone = true;
        } else if (decoyHP.empty() || decoyHP.back() != d->GetHP()) {
            decoyHP.push_back(d->GetHP());
        }
    }

    void Note_Squad() {
        if (!transport) {
            const i32 at = Demo_Unit_Index(DEMO_TRANSPORT_KIND, 0);
            if (at < 0) return;
            // The lookup by kind must agree with the fixed index, or the run ends here with status
            // 5.
            if (at != DEMO_TRANSPORT_INDEX) std::_Exit(5);
            transport = Scene_Unit_At(at);
        }
        auto* hold = static_cast<Cargo*>(transport->GetCargo());
        int aboard = 0;
        for (int index : DEMO_SQUAD) {
            Unit* u = Scene_Unit_At(index);
            if (u && u->IsLoaded()) {
                ++aboard;
                onMapWhileAboard |= u->IsInserted() != 0;
            }
        }
        // Only a new maximum moves fullAt, so it stays where the last of the squad boarded while
        // the transport drives on.
        if (aboard > aboardAtOnce) {
            aboardAtOnce = aboard;
            transport->GetPosition(fullAt);
        }
        // An empty hold counts only after all four were aboard at once, as it is empty before
        // boarding too. The flag lets this run once.
        if (!emptied && aboardAtOnce == SCENE_SQUAD_SIZE && hold->GetCount() == 0) {
            emptied = true;
            transport->GetPosition(unloadedAt);
            for (int index : DEMO_SQUAD) {
                i16 p[3];
                Scene_Unit_At(index)->GetPosition(p);
                backBeside +=
                    Scene_Unit_At(index)->IsInserted() && Scene_Within(p, unloadedAt, SCENE_NEAR);
            }
        }
    }
};

class DemoTransportScene : public DemoBattleFixture {};

TEST_F(DemoTransportScene, TheSquadRidesAcrossTheValleyATowerRisesAndADecoyDrainsAway) {
    const std::string script = dir.file("demo/") + DEMO_ORDERS;
    const std::string out = In_Battle([&](Sim_Battle& battle) {
        std::vector<Cmd> orders;
        std::string error;
        if (!Load_Sim_Orders(script, &orders, &error)) std::_Exit(4);
        Unit* maker = Scene_Unit_At(DEMO_DECOY_MAKER);
        const i32 mp = maker->GetMP();
        SceneWatch w;
        std::size_t next = 0;
        u32 standTick = 0;
        while (GameTick < static_cast<u32>(DEMO_ORDER_TICKS)) {
            battle.Tick(orders, &next);
            w.Note_Decoy(maker);
            // Runs before Note_Squad, so it sees the flag one tick late: emptied on tick 500, it
            // sets 502 on tick 501, and the orders are read on 502.
            if (w.emptied && !standTick) standTick = GameTick + 1;
            w.Note_Squad();
            // The stand orders run from the tick after the unload.
            if (GameTick == standTick)
                for (int index : DEMO_SQUAD)
                    w.standing += Scene_Code_Of(Scene_Unit_At(index)) == ORDER_GUARD;
        }
        const i16 unloadPoint[3] = {DEMO_UNLOAD_AT[0], DEMO_UNLOAD_AT[1], 0};
        std::printf("aboard %d on map %d | emptied %d there %d across %d | beside %d stand %d | ",
                    w.aboardAtOnce, w.onMapWhileAboard, w.emptied,
                    Scene_Within(w.unloadedAt, unloadPoint, SCENE_THERE),
                    !Scene_Within(w.fullAt, w.unloadedAt, SCENE_ACROSS), w.backBeside, w.standing);
        auto* tower = dynamic_cast<Unit*>(Demo_Unit(DEMO_WATCHTOWER, 0));
        i16 towerAt[3] = {};
        if (tower) tower->GetPosition(towerAt);
        const i16 towerSpot[3] = {DEMO_TOWER_AT[0], DEMO_TOWER_AT[1], 0};
        std::printf("tower %d at spot %d built %d builder back %d | ", tower != nullptr,
                    Scene_Within(towerAt, towerSpot, 8),
                    tower && tower->IsBuilt() && !tower->TestEffect(BIT_UNDER_CONSTRUCTION, 0),
                    Scene_Code_Of(Scene_Unit_At(DEMO_WEST_WORKERS[1])) == ORDER_GATHER_A);
        const i16 decoySpot[3] = {DEMO_DECOY_AT[0], DEMO_DECOY_AT[1], 0};
        // At least three readings, thus two drops, are required. 50, 40, 30 passes; 50, 40, 25
        // fails, and so does any rise.
        bool draining = w.decoyHP.size() > 2;
        for (std::size_t i = 1; i < w.decoyHP.size(); ++i)
            draining &= w.decoyHP[i] == w.decoyHP[i - 1] - SCENE_DRAIN_HP;
        std::printf("decoy %d kind %d team %d at spot %d paid %d | draining %d gone %d",
                    w.decoy >= 0, w.decoyKind == maker->ID(), w.decoyTeam == maker->GetTeam(),
                    Scene_Within(w.decoyAt, decoySpot, 8), mp - w.makerMP == SCENE_DECOY_MP,
                    draining, w.decoyGone);
    });
    EXPECT_EQ(
        out,
        "aboard 4 on map 0 | emptied 1 there 1 across 1 | beside 4 stand 4 | tower 1 at spot 1 "
        "built 1 builder back 1 | decoy 1 kind 1 team 1 at spot 1 paid 1 | draining 1 gone 1");
}

}  // namespace
