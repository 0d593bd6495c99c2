// The demo fight's command centre burns down stage by stage; a battle saved
// while it burns loads and goes on as the unbroken one, lighting each fire
// once: the loaded centre remembers the stage it has shown, also in the hit
// after its hit points fell past a stage and before that stage was shown.
#include <gtest/gtest.h>

#include <string>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_fight.h"
#include "units/unit/unit.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 FIRE_CODES[] = {35, 36, 37};
// The centre the fight burns (instance 5) shows its first fire at tick 1549
// and falls at 3187.
constexpr u32 FIRE_END_TICK = 3284;

struct StageOf : Unit {
    static u8 Of(const Unit* u) { return u->*(&StageOf::damageStage); }
};

void (*g_createSFX)(const SFXDef*, K2Object*) = nullptr;
std::string g_fires;

// Each fire shown after the save: "instance:code".
void Note_Fire(const SFXDef* effect, K2Object* owner) {
    for (i32 code : FIRE_CODES)
        if (effect && effect == GetSFXDefByCode(code) && owner)
            g_fires += " " + std::to_string(owner->InstanceIndex()) + ":" + std::to_string(code);
    g_createSFX(effect, owner);
}

// The stages of the burning structures: "instance:stage".
std::string Burning() {
    std::string out;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || !o->IsUnit() || !o->IsStructure() || o->GetLifeState() != 0) continue;
        const u8 stage = StageOf::Of(static_cast<Unit*>(o));
        if (stage) out += " " + std::to_string(i) + ":" + std::to_string(stage);
    }
    return out;
}

TEST(StructureFireSave, ABurningStructureLightsEachFireOnceAcrossALoad) {
    struct Case {
        const char* what;
        u32 saveTick;
        const char* seedName;
        const char* burning;  // the stages at the save
        const char* fires;    // the fires shown after it
    };
    // The stage shown lags the hit points by one hit: at 2230 the centre has
    // fallen to 34% but shows the first stage's fire until its next hit.
    const Case cases[] = {
        {"burning at the second stage", 2400, "fire_mid.sav", " 5:2", " 5:37"},
        {"fallen past a stage not yet shown", 2230, "", " 5:1", " 5:36 5:37"},
    };
    for (const Case& c : cases) {
        save_run::SaveRun run;
        run.saveTick = c.saveTick;
        run.endTick = FIRE_END_TICK;
        run.seedName = c.seedName;
        run.orders = Demo_Fight_Orders();
        run.atSave = [] {
            g_createSFX = Unit_Place_Hooks.createSFX;
            Unit_Place_Hooks.createSFX = Note_Fire;
            g_fires = Burning() + ";";
            return 0;
        };
        run.report = [] { return g_fires; };
        const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
        ASSERT_FALSE(first.empty()) << c.what;
        EXPECT_EQ(first.substr(first.find(' ')), std::string(c.burning) + ";" + c.fires + "\n")
            << c.what;
    }
}

}  // namespace
