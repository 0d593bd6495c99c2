// Every kind of screen effect on the demo battle's moving units for 5,000
// ticks: two runs give the same digest every tick and the same random draws,
// one of them drawing every live effect each tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/state_hash.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_rows.h"
#include "effects/sfx/sfx_table.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "sim/sim_view.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/every_effect.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_orders.h"
#include "tools/formats/sfx_row_writer.h"

namespace {

constexpr u32 TICKS = 5000;

using every_effect::EFFECT_EVERY;
using every_effect::Every_Kind;
using every_effect::Start_Effects_If_Due;

bool Is_Effect(K2Object* o) {
    const i32 major = o->GetMajorType();
    return major >= MAJOR_SFXLIGHT && major <= MAJOR_SFXKEYANIM;
}

// The battle in a child process: its last line holds the chained digests of
// every tick, the generator's state, and the effect objects alive per class.
std::string Run_Battle(const std::string& data, bool draw) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(data);
        options.ticks = TICKS;
        options.view = true;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::exit(2);
        Sim_View_Start();
        static const std::vector<SFXDef> rows = Every_Kind();
        // A hit-effect cell the game's own rows leave empty, so that the
        // list has a saved form.
        SFX_Tables.scenario[2][6][5] = rows.data();
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        StateHash chain;
        // Effect objects alive per tick, by class: lights to key animations.
        unsigned long long alive[6] = {};
        while (GameTick < TICKS) {
            Start_Effects_If_Due(rows);
            battle.Tick(orders, &next);
            for (i32 i = 0; i < MAX_INSTANCES; ++i) {
                K2Object* o = InstTbl[i];
                if (!o || !Is_Effect(o)) continue;
                ++alive[o->GetMajorType() - MAJOR_SFXLIGHT];
                if (draw) o->Draw(Pack_XY(0, 0), Pack_XY(799, 599), Pack_XY(0, 0));
            }
            chain.Add(Hash_Game_State());
        }
        std::printf("%llu %u", static_cast<unsigned long long>(chain.Value()), Game_Rand_State());
        for (unsigned long long n : alive) std::printf(" %llu", n);
        std::printf("\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
    return r.out;
}

// Between two rows of the lists started on tick 260, with every class alive.
constexpr u32 EFFECTS_SAVE_TICK = 265;
constexpr u32 AFTER_SAVE = 120;

// Every effect class running at the save: non-zero ends the run.
int Every_Class_Runs() {
    // Instances wait for their last row, and every effect class runs.
    if (SFX_Table_Count == 0) return 4;
    for (i32 major = MAJOR_SFXLIGHT; major <= MAJOR_SFXKEYANIM; ++major) {
        bool found = false;
        for (i32 i = 0; i < MAX_INSTANCES && !found; ++i)
            found = InstTbl[i] && InstTbl[i]->GetMajorType() == major;
        if (!found) return 10 + major;
    }
    return 0;
}

// A new battle saved at EFFECTS_SAVE_TICK with every kind running, and that save
// loaded and saved again at once, run on alike.
TEST(SimEffects, SavedWithEveryKindRunningLoadsAndSavesTheSameBytes) {
    static const std::vector<SFXDef> rows = Every_Kind();
    save_run::SaveRun run;
    run.saveTick = EFFECTS_SAVE_TICK;
    run.seedName = "effects_mid.sav";
    run.endTick = EFFECTS_SAVE_TICK + AFTER_SAVE;
    run.orders = Demo_Orders();
    run.beforeBegin = [] {
        SFX_Tables.scenario[2][6][5] = rows.data();
        return 0;
    };
    run.beforeTick = [] {
        Start_Effects_If_Due(rows);
        return 0;
    };
    run.atSave = Every_Class_Runs;
    EXPECT_FALSE(save_run::Expect_Loaded_Battle_Goes_On(run).empty());
}

TEST(SimEffects, EveryKindOnMovingUnitsRunsAlikeDrawnOrNot) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    setenv("RENDER3D", "SOFTWARE", 1);
    // Two runs in their own processes: the same digests and draws show the
    // battle runs alike from run to run and that drawing changes nothing.
    const std::string plain = Run_Battle(dir.file("demo"), false);
    const std::string drawn = Run_Battle(dir.file("demo"), true);
    unsetenv("RENDER3D");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(drawn, plain);
    unsigned long long digest = 0, alive[6] = {};
    unsigned state = 0;
    ASSERT_EQ(std::sscanf(plain.c_str(), "%llu %u %llu %llu %llu %llu %llu %llu", &digest, &state,
                          &alive[0], &alive[1], &alive[2], &alive[3], &alive[4], &alive[5]),
              8)
        << plain;
    // Every class ran, through the battle rather than only at its start.
    for (int k = 0; k < 6; ++k) EXPECT_GT(alive[k], 20u * TICKS / EFFECT_EVERY) << plain;
}

}  // namespace
