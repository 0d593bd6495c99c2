// The demo battle saved while a charge runs and a decoy and a marker fade:
// the loaded battle saves the same bytes, runs on with the unbroken one's
// digests, pays the charge and sees the decoy (a plain unit of its kind
// once loaded) and the marker die on the same ticks.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tests/sim/task_battle.h"
#include "tests/sim/task_count.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/orders/order_codes.h"
#include "units/orders/special_orders.h"
#include "units/unit/decoy_unit.h"
#include "units/unit/unit_factory.h"
#include "world/place/placement.h"

namespace {

using task_battle::Find_Unit;

constexpr u32 DRAINS_START = 250;
constexpr u32 DRAINS_SAVE_TICK = 300;
constexpr u32 DRAINS_END_TICK = 1300;
constexpr i32 DECOY_HP = 95;  // ten steps: the last after the save

// The charger's, decoy's and marker's instance indexes, kept in a file so
// that the loaded battle's child knows them.
std::string& Index_File() {
    static std::string path;
    return path;
}
i32 Drain_Indexes[3] = {-1, -1, -1};
u32 Deaths[3] = {0, 0, 0};

Unit* Team0_Fighter() {
    return Find_Unit(
        [](Unit* u) { return u->GetTeam() == 0 && u->GetMaxMP() > 40 && u->ID() != DEMO_CHARGER; });
}

void Order_At(Unit* u, i32 code, u32 xy, i32 z) {
    Cmd c{};
    c.executeTick = static_cast<i32>(GameTick);
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    c.x = Packed_X(xy);
    c.y = Packed_Y(xy);
    c.z = static_cast<i16>(z);
    SetCmd2Instance(&c);
}

MapPos Spot_For(Unit* u, i32 kind) {
    i16 p[3];
    u->GetPosition(p);
    MapPos at{};
    Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], kind, &at, 0);
    return at;
}

int Start_Drains() {
    Unit* fighter = Team0_Fighter();
    if (!fighter) return 4;
    MapPos at = Spot_For(fighter, DEMO_CHARGER);
    Unit* charger = CreateUnit(-1, DEMO_CHARGER, at.xy, at.z, 0);
    if (!charger) return 5;
    charger->AddKill(fighter, 600);
    Order_At(charger, ORDER_CHARGE, 0, 0);
    Drain_Indexes[0] = charger->InstanceIndex();
    task_battle::Set_MP(fighter, 100);
    at = Spot_For(fighter, fighter->ID());
    Order_At(fighter, ORDER_MAKE_DECOY, at.xy, at.z);
    Unit* marker = CreateUnit(-1, MARKER_KIND, at.xy, at.z, 0);
    if (!marker) return 6;
    Drain_Indexes[2] = marker->InstanceIndex();
    return 0;
}

int Find_Decoy() {
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (auto* d = dynamic_cast<DecoyUnit*>(InstTbl[i]); d && d->GetLifeState() == 0) {
            d->ChangeHP(DECOY_HP - d->GetHP());
            Drain_Indexes[1] = i;
            return 0;
        }
    return 7;
}

void Note_Deaths() {
    for (int i = 0; i < 3; ++i) {
        if (Drain_Indexes[i] < 0 || Deaths[i]) continue;
        K2Object* o = Index2Ptr(Drain_Indexes[i]);
        if (!o || o->GetLifeState() == 1) Deaths[i] = GameTick;
    }
}

// The first battle writes the indexes; the loaded one reads them.
int Share_Indexes() {
    std::ifstream in(Index_File());
    if (in >> Drain_Indexes[0] >> Drain_Indexes[1] >> Drain_Indexes[2]) return 0;
    std::ofstream out(Index_File());
    out << Drain_Indexes[0] << ' ' << Drain_Indexes[1] << ' ' << Drain_Indexes[2];
    return Tasks_Of(JOB_DRAIN) == 2 && Tasks_Of(JOB_CHARGE) == 1 ? 0 : 8;
}

TEST(SpecialOrdersSave, ABattleSavedWhileAChargeAndDrainsRunGoesOnAsTheUnbrokenOne) {
    TempDir dir;
    Index_File() = dir.file("indexes");
    save_run::SaveRun run;
    run.saveTick = DRAINS_SAVE_TICK;
    run.endTick = DRAINS_END_TICK;
    run.seedName = "special_orders_mid.sav";
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        Note_Deaths();
        if (GameTick == DRAINS_START) return Start_Drains();
        if (GameTick == DRAINS_START + 5) return Find_Decoy();
        return 0;
    };
    run.atSave = Share_Indexes;
    run.report = [] {
        auto* charger = dynamic_cast<Unit*>(Index2Ptr(Drain_Indexes[0]));
        return " count " + std::to_string(charger ? charger->GetPanelCount() : -1) + " decoy " +
               std::to_string(Deaths[1]) + " marker " + std::to_string(Deaths[2]);
    };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    // The decoy, placed at 252, takes its first step at 254, before its HP
    // is set to 95, and ten more after it; the marker twenty from 250.
    EXPECT_EQ(first.substr(first.find(' ')), " count 0 decoy 554 marker 822\n");
}

}  // namespace
