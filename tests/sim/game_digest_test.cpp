// The runner's per-tick digest: the tick, the random generator, the task
// ring and the path occupancy grid each reach it; nothing else changes it
// between two looks.
#include <gtest/gtest.h>

#include <functional>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "engine/memory/heap.h"
#include "sim/sim_state_hash.h"
#include "world/path/path_map.h"

namespace {

i32 Keep_Job(Task*) {
    return 1;
}

class GameDigest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 2000), 0u);
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(64), 1);
        GameTick = 0;
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        ASSERT_EQ(PathMap_Create(256, 128, 16, 16), 1);
        Game_Srand(5);
    }
    void TearDown() override {
        PathMap_Destroy();
        Scheduler_Shutdown();
        Free_Inst_Table();
        End_Mem();
        GameTick = 0;
    }
};

TEST_F(GameDigest, EachPartOfTheStateReachesTheDigest) {
    K2Object blocker;
    const u64 first = Hash_Game_State();
    EXPECT_EQ(Hash_Game_State(), first) << "a look changes nothing";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"tick", [] { ++GameTick; }},
        {"generator", [] { GameRandom(); }},
        {"task ring", [] { AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 40); }},
        {"task due", [] { MajorScheduler->head->due += 1; }},
        {"path grid", [&] { Path_Map->At(3, 2)->object = &blocker; }},
        {"path flag", [] { Path_Map->At(1, 1)->flag = 1; }},
    };
    u64 last = first;
    for (const auto& c : cases) {
        c.change();
        const u64 now = Hash_Game_State();
        EXPECT_NE(now, last) << c.what;
        last = now;
    }
    Path_Map->At(3, 2)->object = nullptr;
}

}  // namespace
