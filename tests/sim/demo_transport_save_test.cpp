// The demo battle on its order script, saved in the middle of the transport
// scene: passengers aboard, the pick-up of the rest waiting for them, the
// decoy draining, and a charge running (the test starts the charger's, which
// the script has none of). The loaded battle saves the same bytes and goes
// on as the unbroken one: the squad comes down at the far side, the decoy
// dies and the charge pays on the same ticks.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tests/sim/task_count.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "tools/demo/demo_production.h"
#include "tools/demo/demo_transport.h"
#include "units/cargo/cargo.h"
#include "units/orders/order_codes.h"
#include "units/orders/special_orders.h"
#include "units/unit/decoy_unit.h"
#include "units/unit/unit_factory.h"
#include "units/weapon/weapon.h"
#include "world/place/placement.h"

namespace {

// After the transport is trained, so that the charger takes no index the
// script orders by; the save while the squad boards.
constexpr u32 SCENE_CHARGE_TICK = 2760;
constexpr u32 SCENE_SAVE_TICK = 2810;
// Past the unload, the decoy's end and the charge's payment.
constexpr u32 SCENE_END_TICK = 3700;
constexpr i32 SCENE_CHARGE = 600;  // arms the charger's weapon

Unit* Scene_Unit(i32 index) {
    return dynamic_cast<Unit*>(Index2Ptr(index));
}

Cargo* Transport_Hold() {
    Unit* t = Scene_Unit(DEMO_TRANSPORT_INDEX);
    return t && t->ID() == DEMO_TRANSPORT_KIND ? static_cast<Cargo*>(t->GetCargo()) : nullptr;
}

// The charger's and the decoy's indexes, kept in a file so that the loaded
// battle's child knows them: a loaded decoy is a plain unit of its kind.
std::string& Scene_Index_File() {
    static std::string path;
    return path;
}
i32 Charger_Index = -1;
i32 Decoy_Index = -1;
u32 Decoy_Died = 0;
u32 Hold_Emptied = 0;

int Start_Charge() {
    Unit* centre = Scene_Unit(DEMO_WEST_CENTRE_INDEX);
    if (!centre) return 4;
    i16 p[3];
    centre->GetPosition(p);
    MapPos at{};
    if (!Map_FindPlaceNear(Pack_XY(p[0], p[1]), p[2], DEMO_CHARGER, &at, 0)) return 5;
    Unit* charger = CreateUnit(-1, DEMO_CHARGER, at.xy, at.z, 0);
    if (!charger) return 6;
    charger->AddKill(centre, SCENE_CHARGE);
    Cmd c{};
    c.executeTick = static_cast<i32>(GameTick);
    c.code = ORDER_CHARGE;
    c.unit = charger->InstanceIndex();
    SetCmd2Instance(&c);
    Charger_Index = charger->InstanceIndex();
    return 0;
}

void Note_Scene() {
    if (Decoy_Index >= 0 && !Decoy_Died) {
        K2Object* o = Index2Ptr(Decoy_Index);
        if (!o || o->GetLifeState() == 1) Decoy_Died = GameTick;
    }
    Cargo* hold = Transport_Hold();
    if (GameTick > SCENE_SAVE_TICK && !Hold_Emptied && hold && hold->GetCount() == 0)
        Hold_Emptied = GameTick;
}

int Scene_Under_Way() {
    for (i32 i = 0; i < MAX_INSTANCES && Decoy_Index < 0; ++i)
        if (auto* d = dynamic_cast<DecoyUnit*>(InstTbl[i]); d && d->GetLifeState() == 0)
            Decoy_Index = i;
    // The first battle writes the indexes; the loaded one reads them.
    std::ifstream in(Scene_Index_File());
    if (!(in >> Charger_Index >> Decoy_Index)) {
        std::ofstream out(Scene_Index_File());
        out << Charger_Index << ' ' << Decoy_Index;
    }
    Cargo* hold = Transport_Hold();
    if (!hold) return 7;
    const bool boarding = hold->GetCount() > 0 && hold->GetCount() < 4;
    if (!boarding || Tasks_Of(JOB_CARGO_PICKUP) != 1) return 8;
    if (Decoy_Index < 0) return 9;
    return Tasks_Of(JOB_DRAIN) == 1 && Tasks_Of(JOB_CHARGE) == 1 ? 0 : 10;
}

std::string Scene_Report() {
    int back = 0;
    for (int index : DEMO_SQUAD) {
        Unit* u = Scene_Unit(index);
        Cmd c{};
        if (u) u->GetOrder(&c);
        back += u && u->IsInserted() && c.code == ORDER_GUARD;
    }
    Unit* charger = Scene_Unit(Charger_Index);
    auto* weapon =
        charger ? dynamic_cast<Weapon*>(charger->FindWeaponById(CHARGED_WEAPON)) : nullptr;
    return " back " + std::to_string(back) + " count " +
           std::to_string(charger ? charger->GetPanelCount() : -1) + " mode " +
           std::to_string(weapon ? weapon->GetState() : -1) + " | emptied " +
           std::to_string(Hold_Emptied) + " decoy " + std::to_string(Decoy_Died);
}

TEST(DemoTransportSave, TheSceneSavedWithPassengersAboardAndDrainsRunningGoesOnAsTheUnbrokenOne) {
    TempDir dir;
    Scene_Index_File() = dir.file("indexes");
    save_run::SaveRun run;
    run.saveTick = SCENE_SAVE_TICK;
    run.endTick = SCENE_END_TICK;
    run.seedName = "transport_scene_mid.sav";
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        Note_Scene();
        return GameTick == SCENE_CHARGE_TICK ? Start_Charge() : 0;
    };
    run.atSave = Scene_Under_Way;
    run.report = Scene_Report;
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    const std::string report = first.substr(first.find(' '));
    EXPECT_EQ(report.substr(0, report.find('|')), " back 4 count 0 mode 3 ") << report;
    unsigned emptied = 0, died = 0;
    ASSERT_EQ(
        std::sscanf(report.c_str() + report.find('|'), "| emptied %u decoy %u", &emptied, &died), 2)
        << report;
    EXPECT_GT(emptied, SCENE_SAVE_TICK);
    EXPECT_GT(died, SCENE_SAVE_TICK);
}

}  // namespace
