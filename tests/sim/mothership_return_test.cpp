// The mothership's escorts coming home: recalled escorts fly back and land
// in their places, ready for the next launch; a mothership that dies with
// its escorts out lets them fly on alone; an escort taken over alone
// leaves its place; and a battle saved while they fly back goes on after a
// load as the unbroken one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/defs/def_classes.h"
#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/save_run.h"
#include "tests/sim/task_battle.h"
#include "tools/formats/def_row_writer.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/move/move_bird.h"
#include "units/move/movement.h"
#include "units/orders/order_codes.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;
using task_battle::Order;

constexpr i32 MOTHERSHIP_TEAM = 0;
constexpr i32 CAPTOR_TEAM = 1;
constexpr u32 ESCORTS_OUT_TICKS = 60;
constexpr u32 ESCORT_RETURN_LIMIT = 1500;

template <class T>
T* Live_First() {
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (auto* u = dynamic_cast<T*>(InstTbl[i]); u && u->GetLifeState() == 0) return u;
    return nullptr;
}

// The places as "state/loaded/on map" of each, and the returning bits.
std::string Escort_Places(AsoozelMirB* m) {
    std::string out;
    for (i32 i = 0; i < MOTHERSHIP_PLACES; ++i) {
        Unit* p = m->Part(i);
        out += std::to_string(m->PartState(i));
        if (p) out += "/" + std::to_string(p->IsLoaded()) + "/" + std::to_string(p->IsInserted());
        out += " ";
    }
    auto* mover = static_cast<Movement*>(m->GetMover());
    return out + "returning " + std::to_string(mover ? mover->GetReturningParts() : -1);
}

i32 Current_Order(Unit* u) {
    Cmd c{};
    u->GetOrder(&c);
    return c.code;
}

// Mothership_Launched, out for a while: both escorts flying.
AsoozelMirB* Mothership_Launched(Battle& b) {
    auto* m =
        dynamic_cast<AsoozelMirB*>(control_battle::Spawn(MOTHERSHIP_KIND, MOTHERSHIP_TEAM, 500));
    if (!m) std::_Exit(7);
    Order(m, ORDER_PARTS_A);
    b.Run(ESCORTS_OUT_TICKS);
    if (m->CountPartsBusy() != 2) std::_Exit(8);
    return m;
}

TEST(MothershipReturn, RecalledEscortsLandInTheirPlacesReadyForTheNextLaunch) {
    const std::string out = In_Battle([](Battle& b) {
        AsoozelMirB* m = Mothership_Launched(b);
        Unit* a = m->Part(0);
        Unit* c = m->Part(1);
        Order(m, ORDER_PARTS_B);
        b.Run(3);
        std::printf("flying back: %s orders %d %d\n", Escort_Places(m).c_str(), Current_Order(a),
                    Current_Order(c));
        // Where each escort last flew, against where the mothership docks it.
        i32 far[2] = {0, 0};
        u32 t = 0;
        while (t < ESCORT_RETURN_LIMIT && m->CountPartsReady() < 2) {
            for (i32 i = 0; i < 2; ++i) {
                Unit* p = m->Part(i);
                if (!p->IsInserted()) continue;
                i16 at[3], dock[3];
                p->GetPosition(at);
                m->GetDockPoint(dock, p->InstanceIndex());
                far[i] = std::max(std::abs(at[0] - dock[0]), std::abs(at[1] - dock[1]));
            }
            b.Run(1);
            ++t;
        }
        std::printf("home in time %d: %s orders %d %d\n", t < ESCORT_RETURN_LIMIT,
                    Escort_Places(m).c_str(), Current_Order(a), Current_Order(c));
        std::printf("last seen near the dock %d %d (%d %d) after %u\n", far[0] <= 8, far[1] <= 8,
                    far[0], far[1], t);
        b.Run(20);
        std::printf("still aboard: %s\n", Escort_Places(m).c_str());
        Order(m, ORDER_PARTS_A);
        b.Run(5);
        std::printf("again: %s\n", Escort_Places(m).c_str());
    });
    EXPECT_NE(out.find("flying back: 8/0/1 8/0/1 returning 3 orders 6022 6022\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("home in time 1: 4/1/0 4/1/0 returning 0 orders 0 0\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("last seen near the dock 1 1 "), std::string::npos) << out;
    EXPECT_NE(out.find("still aboard: 4/1/0 4/1/0 returning 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("again: 8/0/1 8/0/1 returning 0\n"), std::string::npos) << out;
}

// The escort's state: alive, its mothership known, its order; "gone" once
// it left the instance table.
std::string Escort_State(i32 index) {
    auto* e = dynamic_cast<Unit*>(InstTbl[index]);
    if (!e) return "gone";
    auto* c = dynamic_cast<AsoozelMirC*>(e);
    return std::to_string(e->GetLifeState()) + "/" +
           std::to_string(c && c->Mothership() != nullptr) + "/" + std::to_string(Current_Order(e));
}

void Kill_Unit(Unit* u) {
    u->ChangeHP(-u->GetHP());
}

// Escorts flying back when their mothership dies fly on alone; escorts
// aboard die with it. Nothing names the dead mothership and the battle
// goes on.
TEST(MothershipReturn, AMothershipsDeathReleasesItsEscorts) {
    const std::string out = In_Battle([](Battle& b) {
        AsoozelMirB* out = Mothership_Launched(b);
        const i32 a = out->Part(0)->InstanceIndex();
        const i32 c = out->Part(1)->InstanceIndex();
        Order(out, ORDER_PARTS_B);
        b.Run(20);
        auto* home = dynamic_cast<AsoozelMirB*>(control_battle::Spawn(MOTHERSHIP_KIND, 0, 900));
        const i32 ha = home->Part(0)->InstanceIndex();
        const i32 hc = home->Part(1)->InstanceIndex();
        Kill_Unit(out);
        Kill_Unit(home);
        std::printf("places %s / %s\n", Escort_Places(out).c_str(), Escort_Places(home).c_str());
        b.Run(200);
        std::printf("out %s %s aboard %s %s\n", Escort_State(a).c_str(), Escort_State(c).c_str(),
                    Escort_State(ha).c_str(), Escort_State(hc).c_str());
    });
    EXPECT_NE(out.find("places 0 0 returning 3 / 0 0 returning 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("out 0/0/3002 0/0/3002 aboard gone gone\n"), std::string::npos) << out;
}

// An escort lost while out frees its place for a new one; one taken over
// alone leaves its mothership; a captured mothership takes its escorts
// along, the ones out standing where they are.
TEST(MothershipReturn, EscortsLostOrTakenOverLeaveTheirPlaces) {
    const std::string out = In_Battle([](Battle& b) {
        AsoozelMirB* m = Mothership_Launched(b);
        Unit* a = m->Part(0);
        Unit* c = m->Part(1);
        Kill_Unit(a);
        c->ChangeTeam(CAPTOR_TEAM);
        std::printf("lost %s / %s", Escort_Places(m).c_str(),
                    Escort_State(c->InstanceIndex()).c_str());
        std::printf(" make %d\n", m->ProducerMake(ESCORT_A) != 0);
        b.Run(5);
        AsoozelMirB* t = Mothership_Launched(b);
        Order(t, ORDER_PARTS_B);
        b.Run(3);
        t->ChangeTeam(CAPTOR_TEAM);
        b.Run(3);
        std::printf("captured %d %d %d %s %s\n", t->GetTeam(), t->Part(0)->GetTeam(),
                    t->Part(1)->GetTeam(), Escort_State(t->Part(0)->InstanceIndex()).c_str(),
                    Escort_Places(t).c_str());
        Order(t, ORDER_PARTS_B);
        // A standing escort takes up the next order after its wait.
        b.Run(30);
        std::printf("recalled %s\n", Escort_State(t->Part(0)->InstanceIndex()).c_str());
    });
    EXPECT_NE(out.find("lost 0 0 returning 0 / 0/0/3000 make 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("captured 1 1 1 0/1/3002 8/0/1 8/0/1 returning 0\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("recalled 0/1/6022\n"), std::string::npos) << out;
}

// Launched escorts take the mothership's heading and pitch and lean out to
// their own sides.
TEST(MothershipReturn, LaunchedEscortsLeanOutToTheirSides) {
    const std::string out = In_Battle([](Battle&) {
        auto* m = dynamic_cast<AsoozelMirB*>(
            control_battle::Spawn(MOTHERSHIP_KIND, MOTHERSHIP_TEAM, 500));
        m->SetHeading(1.0f);
        m->SetPitch(0.25f);
        m->SetRoll(0.5f);
        m->LaunchParts(0);
        for (i32 i = 0; i < MOTHERSHIP_PLACES; ++i) {
            Unit* p = m->Part(i);
            std::printf("place %d heading %.2f pitch %.2f bank %.2f\n", i, p->GetHeading(),
                        p->GetPitch(), p->GetRoll());
        }
    });
    EXPECT_NE(out.find("place 0 heading 1.00 pitch 0.25 bank 1.20\n"), std::string::npos) << out;
    EXPECT_NE(out.find("place 1 heading 1.00 pitch 0.25 bank -0.20\n"), std::string::npos) << out;
}

// A flyer docks only on its own mothership: any other flyer, or any other
// followed unit, is flown to where the unit stands.
TEST(MothershipReturn, OnlyItsOwnEscortsHaveADockPoint) {
    const std::string out = In_Battle([](Battle&) {
        auto* m = dynamic_cast<AsoozelMirB*>(
            control_battle::Spawn(MOTHERSHIP_KIND, MOTHERSHIP_TEAM, 500));
        auto* other = dynamic_cast<AsoozelMirB*>(
            control_battle::Spawn(MOTHERSHIP_KIND, MOTHERSHIP_TEAM, 900));
        Unit* fighter = task_battle::Fighter(MOTHERSHIP_TEAM);
        i16 at[3], dock[3] = {0, 0, 0};
        m->GetPosition(at);
        const i32 own = MoveBird_Dock_Point(m, m->Part(1), dock);
        std::printf("own %d at %d\n", own,
                    dock[0] == at[0] && dock[1] == at[1] && dock[2] == at[2]);
        std::printf("others %d %d %d %d\n", MoveBird_Dock_Point(m, other->Part(0), dock),
                    MoveBird_Dock_Point(m, fighter, dock),
                    MoveBird_Dock_Point(fighter, m->Part(0), dock), m->GetDockPoint(dock, -1));
    });
    EXPECT_NE(out.find("own 1 at 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("others 0 0 0 1\n"), std::string::npos) << out;
}

// The mothership keeps its own answer only for targets of the kinds it
// takes on: with an escort aboard more kinds than alone.
TEST(MothershipReturn, TakesOnMoreKindsOfTargetWithAnEscortAboard) {
    struct TargetCase {
        i32 flags;
        bool aboard;
        i32 kept;
    };
    const TargetCase cases[] = {{0x1, true, 1},  {0x1, false, 1}, {0x20, false, 1},
                                {0x2, true, 1},  {0x2, false, 0}, {0x4, true, 1},
                                {0x4, false, 0}, {0x40, true, 0}, {0x0, true, 0}};
    const std::string out = In_Battle([&](Battle& b) {
        auto* full = dynamic_cast<AsoozelMirB*>(
            control_battle::Spawn(MOTHERSHIP_KIND, MOTHERSHIP_TEAM, 900));
        AsoozelMirB* empty = Mothership_Launched(b);
        Unit* target = task_battle::Fighter(CAPTOR_TEAM);
        ObjectDef* own = target->GetDefinition();
        for (const TargetCase& c : cases) {
            UnitDef def;
            const std::string row = Unit_Row(target->ID(), "T").i32_at(153, c.flags).str();
            def.SetRes(row.data(), UNIT_ROW_SIZE);
            target->SetDefinition(&def);
            AsoozelMirB* m = c.aboard ? full : empty;
            std::printf("%d/%d: %d %d\n", c.flags, c.aboard, m->CanAttack(ORDER_MOVE, target, 0),
                        m->CanAttack(ORDER_MOVE, nullptr, 0));
            target->SetDefinition(own);
        }
    });
    for (const TargetCase& c : cases) {
        const std::string line = std::to_string(c.flags) + "/" + std::to_string(c.aboard) + ": " +
                                 std::to_string(c.kept) + " 1\n";
        EXPECT_NE(out.find(line), std::string::npos) << line << out;
    }
}

// Saved while both escorts fly back, with a small 1128 about: the loaded
// battle saves the same bytes, the escorts dock as in the unbroken one and
// the 1128 keeps its small size.
TEST(MothershipReturn, EscortsSavedOnTheirWayBackDockAfterALoad) {
    constexpr u32 START_TICK = 60;
    constexpr u32 RECALL_TICK = 120;
    save_run::SaveRun run;
    run.saveTick = 150;
    run.endTick = 450;
    run.seedName = "escorts_returning.sav";
    run.beforeTick = [] {
        if (GameTick == START_TICK) {
            Order(control_battle::Spawn(MOTHERSHIP_KIND, MOTHERSHIP_TEAM, 500), ORDER_PARTS_A);
            control_battle::Spawn(ASOOZEL_MIR_A, MOTHERSHIP_TEAM, 700);
        }
        if (GameTick == RECALL_TICK)
            if (AsoozelMirB* m = Live_First<AsoozelMirB>()) Order(m, ORDER_PARTS_B);
        return 0;
    };
    run.atSave = [] {
        AsoozelMirB* m = Live_First<AsoozelMirB>();
        return m && m->CountPartsBusy() == 2 &&
                       Current_Order(m->Part(0)) == ORDER_RETURN_TO_MOTHERSHIP
                   ? 0
                   : 4;
    };
    run.report = [] {
        AsoozelMirB* m = Live_First<AsoozelMirB>();
        AsoozelMirA* small = Live_First<AsoozelMirA>();
        char scale[32];
        std::snprintf(scale, sizeof scale, " scale %.2f", small ? small->GetScaleX() : -1.0f);
        return " " + (m ? Escort_Places(m) : std::string("none")) + scale;
    };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    EXPECT_NE(first.find(" 4/1/0 4/1/0 returning 0 scale 0.30"), std::string::npos) << first;
}

}  // namespace
