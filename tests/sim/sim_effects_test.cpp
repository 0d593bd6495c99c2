// Every kind of screen effect on the demo battle's moving units for 5,000
// ticks: two runs give the same digest every tick and the same random draws,
// also when one of them draws every live effect each tick.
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
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_orders.h"
#include "tools/formats/sfx_row_writer.h"

namespace {

constexpr u32 TICKS = 5000;
constexpr u32 EFFECT_EVERY = 250;

// One row of every kind that has a starter or an empty one, all on the owner.
std::vector<SFXDef> Every_Kind() {
    const std::string bytes = Sfx_List({
        SfxRow(SFX_LIGHT).variety(SFX_LIGHT_MAP).owner(SFX_OWNER_THIS).id(SFX_GLOW_DEFINITION)
            .loop(SFX_LOOP_TIME, 40).size(80, 20).color(255, 200, 100, 20, 40, 255).intensity(1, 3),
        SfxRow(SFX_LIGHT).variety(SFX_LIGHT_LOCAL).owner(SFX_OWNER_THIS).loop(SFX_LOOP_DIE, 0)
            .size(120, 120).color(200, 255, 200, 200, 255, 200).intensity(1, 1),
        SfxRow(SFX_FADE_OUT).owner(SFX_OWNER_UNIT).loop(SFX_LOOP_TIME, 30)
            .color(255, 255, 255, 64, 64, 96).intensity(1, 1),
        SfxRow(SFX_FADE_IN).owner(SFX_OWNER_MAP).loop(SFX_LOOP_TIME, 20)
            .color(64, 64, 96, 255, 255, 255).intensity(1, 1),
        SfxRow(SFX_FLICKER).owner(SFX_OWNER_THIS).loop(SFX_LOOP_COUNT, 5)
            .color(255, 80, 80, 0, 0, 0).intensity(4, 0).delay(3),
        SfxRow(SFX_TEXTURE_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_TIME, 60)
            .tex(SFX_GLOW_DEFINITION).cut_delay(3).color(255, 255, 120, 0, 0, 0).light_blend(1),
        SfxRow(SFX_KEY_ANIM).owner(SFX_OWNER_THIS).loop(SFX_LOOP_COUNT, 4)
            .key_id(SFX_GLOW_DEFINITION).key_shape(1, 1, 0),
        SfxRow(SFX_SMOKE).owner(SFX_OWNER_THIS), SfxRow(SFX_FIRE), SfxRow(SFX_ANIMATION),
        SfxRow(SFX_MOTION_BLUR), SfxRow(SFX_UNIT_STATE), SfxRow(SFX_BATCH_ANIM).delay(7),
    });
    std::vector<SFXDef> rows(bytes.size() / sizeof(SFXDef));
    std::memcpy(rows.data(), bytes.data(), bytes.size());
    return rows;
}

void Start_Effects_If_Due(const std::vector<SFXDef>& rows);

bool Is_Effect(K2Object* o) {
    const i32 major = o->GetMajorType();
    return major >= MAJOR_SFXLIGHT && major <= MAJOR_SFXKEYANIM;
}

// The battle in a child process: its last line holds the chained digests of
// every tick, the generator's state, and the effect objects alive per class.
std::string Run_Battle(const std::string& data, bool draw) {
    ChildResult r = Run_In_Child([&] {
        SimOptions options;
        options.data = data;
        options.map = "DEMO.MAP";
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
        std::printf("%llu %u", static_cast<unsigned long long>(chain.value), Game_Rand_State());
        for (unsigned long long n : alive) std::printf(" %llu", n);
        std::printf("\n");
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.err;
    return r.out;
}

// Starts the list on every unit on the ticks it is due.
void Start_Effects_If_Due(const std::vector<SFXDef>& rows) {
    if (GameTick % EFFECT_EVERY != 10) return;
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (InstTbl[i] && InstTbl[i]->IsUnit()) Create_SFX(rows.data(), InstTbl[i]);
}

// Between two rows of the lists started on tick 260, with every class alive.
constexpr u32 SAVE_TICK = 265;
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

// A new battle saved at SAVE_TICK with every kind running, and that save
// loaded and saved again at once, run on alike.
TEST(SimEffects, SavedWithEveryKindRunningLoadsAndSavesTheSameBytes) {
    static const std::vector<SFXDef> rows = Every_Kind();
    save_run::SaveRun run;
    run.saveTick = SAVE_TICK;
    run.endTick = SAVE_TICK + AFTER_SAVE;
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
    std::string error;
    ASSERT_TRUE(Demo_Write_Installation(dir.file("demo"), &error)) << error;
    setenv("RENDER3D", "SOFTWARE", 1);
    const std::string plain = Run_Battle(dir.file("demo"), false);
    const std::string again = Run_Battle(dir.file("demo"), false);
    const std::string drawn = Run_Battle(dir.file("demo"), true);
    unsetenv("RENDER3D");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(again, plain);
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
