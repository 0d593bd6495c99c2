// A tribute van on its fetch trip and a mothership with its escorts out,
// saved: the loaded battle saves the same bytes and runs on as the
// unbroken one.
#include <gtest/gtest.h>

#include <string>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/save_run.h"
#include "tests/sim/task_battle.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/orders/order_codes.h"
#include "units/van/trib_van.h"

namespace {

constexpr u32 VAN_START_TICK = 60;
constexpr u32 VAN_SAVE_TICK = 75;
constexpr u32 VAN_END_TICK = 160;

// Slots are searched from 0 up, so the lowest matching slot wins. An empty slot casts to null and
// is passed over like a unit of another type.
template <class T>
T* First_Of() {
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (auto* u = dynamic_cast<T*>(InstTbl[i]); u && u->GetLifeState() == 0) return u;
    return nullptr;
}

// A van or mothership that is gone leaves its part of the text out, so its loss shows in the
// report. A place without a unit gives its state with no position.
std::string Van_And_Escorts() {
    std::string out;
    if (TribVan* van = First_Of<TribVan>()) {
        i16 p[3];
        van->GetPosition(p);
        out += "van " + std::to_string(p[0]) + "," + std::to_string(p[1]) + " fetch " +
               std::to_string(van->GetFetchKind()) + " ki " + std::to_string(van->GetResource2());
    }
    if (AsoozelMirB* m = First_Of<AsoozelMirB>()) {
        out += " parts";
        for (i32 i = 0; i < MOTHERSHIP_PLACES; ++i) {
            out += " " + std::to_string(m->PartState(i));
            if (Unit* part = m->Part(i)) {
                i16 p[3];
                part->GetPosition(p);
                out += "@" + std::to_string(p[0]) + "," + std::to_string(p[1]);
            }
        }
    }
    return out;
}

TEST(VanEscortSaveRun, AMovingVanAndEscortsOutGoOnAfterALoad) {
    save_run::SaveRun run;
    run.saveTick = VAN_SAVE_TICK;
    run.endTick = VAN_END_TICK;
    run.seedName = "van_escorts.sav";
    run.beforeTick = [] {
        // Without this test every call would spawn another pair. Tick 60 leaves the orders 15
        // ticks to take hold before the save at 75.
        if (GameTick != VAN_START_TICK) return 0;
        Team_At(0)->SetKi(5000);
        Unit* van = control_battle::Spawn(TRIBUTE_VAN, 0, 500);
        task_battle::Order(van, ORDER_FETCH_KI);
        Unit* m = control_battle::Spawn(MOTHERSHIP_KIND, 0, 300);
        task_battle::Order(m, ORDER_PARTS_A);
        return 0;
    };
    run.atSave = [] {
        TribVan* van = First_Of<TribVan>();
        AsoozelMirB* m = First_Of<AsoozelMirB>();
        // Saving idle units would prove nothing: 4 means no van fetching ki, 5 no mothership with
        // exactly two parts busy.
        if (!van || van->GetFetchKind() != FETCH_KI) return 4;
        return m && m->CountPartsBusy() == 2 ? 0 : 5;
    };
    run.report = [] { return Van_And_Escorts(); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    // Place 0 follows the word at once, so the text is found only if that place is in state 8 and
    // holds a unit.
    EXPECT_NE(first.find("parts 8@"), std::string::npos) << first;
}

}  // namespace
