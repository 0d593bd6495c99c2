// The demo's spell casters on its scripted battle: trained by the west
// centre, they fire FireBreath, Lightning, ZigZag and MultiLightning at the
// east group. A battle saved while the spells run loads and goes on as the
// unbroken one, and saves the same bytes again.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "tools/demo/demo_production.h"

namespace {

// The spell bullets alive now, by their definition.
std::set<i32> Spells_Running() {
    std::set<i32> running;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || o->GetLifeState() != 0) continue;
        for (const DemoCaster& c : Demo_Casters())
            if (o->ID() == c.bullet) running.insert(c.bullet);
    }
    return running;
}

// The casters stand at the indexes the script orders them by.
bool Casters_In_Place() {
    for (std::size_t k = 0; k < Demo_Casters().size(); ++k) {
        K2Object* o = Index2Ptr(DEMO_CASTER_INDEXES[k]);
        if (!o || o->ID() != Demo_Casters()[k].id) return false;
    }
    return true;
}

TEST(SpellCastersSave, TheDemoBattleSavedWithItsSpellsRunningGoesOnAsTheUnbrokenOne) {
    struct Case {
        u32 saveTick;
        std::set<i32> running;
        const char* seed;
    };
    // A beam lives two ticks.
    for (const Case& c : {Case{2835, {3051, 3209, 3515}, "demo_lightning.sav"},
                          Case{2845, {3209, 3210, 3515}, "demo_spells.sav"}}) {
        SCOPED_TRACE(c.saveTick);
        save_run::SaveRun run;
        run.orders = Demo_Orders();
        run.saveTick = c.saveTick;
        run.endTick = c.saveTick + 200;
        run.seedName = c.seed;
        run.atSave = [c] {
            if (!Casters_In_Place()) return 4;
            return Spells_Running() == c.running ? 0 : 5;
        };
        EXPECT_FALSE(save_run::Expect_Loaded_Battle_Goes_On(run).empty());
    }
}

// Saved while the west centre trains the casters, the battle goes on as the
// unbroken one.
TEST(SpellCastersSave, TheDemoBattleSavedWhileTheCentreTrainsTheCastersGoesOn) {
    for (u32 tick : {2440u, 2500u}) {
        SCOPED_TRACE(tick);
        save_run::SaveRun run;
        run.orders = Demo_Orders();
        run.saveTick = tick;
        run.endTick = tick + 400;
        EXPECT_FALSE(save_run::Expect_Loaded_Battle_Goes_On(run).empty());
    }
}

}  // namespace
