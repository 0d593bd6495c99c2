// A saved demo battle whose instance table names, part-way through, a
// family no object can be made as: the load stops with some objects made
// and others not. It fails plainly, and the same process then loads the
// good save of that tick (after the game's end and reset, as the game does
// after "Can't load the saved game."), runs it on and saves it again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_orders.h"
#include "tools/formats/sav_writer.h"

namespace {

constexpr u32 TABLE_SAVE_TICK = 100;
constexpr u32 TABLE_RUN_ON = 30;
constexpr u32 TABLE_NO_FAMILY = 17;

// Where the table's count stands in its block: the count followed by the
// free stack's top that agrees with it.
std::size_t Table_Start(const std::string& file) {
    const SavEntry e = Sav_Read_Entry(file, 5000);
    const u32 max = static_cast<u32>(_gMaxInstances);
    for (std::size_t at = e.offset + 4; at + 8 <= e.offset + e.length; ++at) {
        const u32 count = Sav_Read_U32(file, at);
        if (count > 0 && count <= max && Sav_Read_U32(file, at + 4) == max - 1 - count) return at;
    }
    return 0;
}

// The offsets of each used record's family, in slot order.
std::vector<std::size_t> Family_Offsets(const std::string& file) {
    std::vector<std::size_t> families;
    const std::size_t start = Table_Start(file);
    if (!start) return families;
    std::size_t at = start + 8 + static_cast<std::size_t>(_gMaxInstances) * 2;
    for (i32 slot = 0; slot < _gMaxInstances; ++slot) {
        const bool used = file[at] == 1;
        ++at;
        if (!used) continue;
        families.push_back(at + 4);
        at += 8;
    }
    return families;
}

TEST(FailedTableLoad, ATableStoppedPartWayFailsAndTheNextLoadRunsAndSaves) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string good = dir.file("good.sav");
    ChildResult saved = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        while (GameTick < TABLE_SAVE_TICK) battle.Tick(orders, &next);
        std::_Exit(battle.Save(good) ? 0 : 3);
    });
    ASSERT_TRUE(saved.exited && saved.status == 0) << saved.status << saved.err;

    std::string file = dir.read("good.sav");
    const std::vector<std::size_t> families = Family_Offsets(file);
    ASSERT_GT(families.size(), 4u);
    ASSERT_EQ(Sav_Read_U32(file, families[0]), u32{MAJOR_UNIT});
    // Half the objects are made before the record that cannot be.
    Sav_Patch_U32(file, families[families.size() / 2], TABLE_NO_FAMILY);
    const std::string damaged = dir.file("damaged.sav");
    dir.write("damaged.sav", file);
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("gameload", "table_stopped_part_way.sav", file));

    ChildResult loaded = Run_In_Child([&] {
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
            std::printf("fatal %d\n", code);
            std::fflush(stdout);
            std::_Exit(0);
        };
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        const std::vector<Cmd> none;
        for (int round = 0; round < 2; ++round) {
            std::printf("damaged %d", battle.Load(damaged));
            std::fflush(stdout);
            const i32 again = battle.Load(good);
            std::size_t next = 0;
            const u32 end = GameTick + TABLE_RUN_ON;
            while (again == 1 && GameTick < end) battle.Tick(none, &next);
            std::printf(" then %d %s\n", again,
                        again == 1 && battle.Save(dir.file("again.sav")) ? "ran" : "stopped");
            std::fflush(stdout);
        }
        std::_Exit(0);
    });
    ASSERT_TRUE(loaded.exited && loaded.status == 0) << loaded.status << loaded.err;
    EXPECT_EQ(loaded.out, "damaged 0 then 1 ran\ndamaged 0 then 1 ran\n");
}

}  // namespace
