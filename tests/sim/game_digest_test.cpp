// The runner's per-tick digest: the tick, the random generator, the task
// ring, the path occupancy grid, the teams, the game-event hooks and the
// hero duels each reach it; nothing else changes it between two looks.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "effects/bullet/bullet.h"
#include "engine/memory/heap.h"
#include "sim/sim_state_hash.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/hero_fight.h"
#include "world/path/path_map.h"

namespace {

// Builds a small game state by hand, with no battle running, and checks that Hash_Game_State moves
// when a part of that state does. SetUp brings up memory, the instance table, the scheduler, the
// path grid, one team and the hook manager, and TearDown frees them in the reverse order. Each
// test walks a table of named changes, applying one and hashing again. Every digest is compared
// with the one just before it, so the changes pile up and a later row may lean on what an earlier
// row made.
class GameDigest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(8 << 20, 8 << 20, 2000), 0u);
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(64), 1);
        GameTick = 0;
        // The ring must hold a task before the rows run, because the "task due" row writes through
        // MajorScheduler->head.
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        ASSERT_EQ(PathMap_Create(256, 128, 16, 16), 1);
        // A fixed seed gives the generator the same starting state in every run.
        Game_Srand(5);
        ASSERT_EQ(CreateGameInfoManager(), 1);
        MakeTeamInfo slot{};
        slot.used = 1;
        GetGameInfoManager()->AddTeam(new TeamRecord(&slot));
        ASSERT_EQ(GmAIManager_Init(1), 1);
    }
    void TearDown() override {
        GmAIManager_Free();
        DeleteGameInfoManager();
        PathMap_Destroy();
        Scheduler_Shutdown();
        Free_Inst_Table();
        End_Mem();
        GameTick = 0;
    }
};

TEST_F(GameDigest, EachPartOfTheStateReachesTheDigest) {
    // Made before the first digest, so that its own creation is not mistaken for one of the
    // changes below.
    K2Object blocker;
    const u64 first = Hash_Game_State();
    EXPECT_EQ(Hash_Game_State(), first) << "a look changes nothing";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"tick", [] { ++GameTick; }},
        {"the bottom of the free-index stack",
         [] { std::swap(InstFreeStack[0], InstFreeStack[1]); }},
        {"generator", [] { GameRandom(); }},
        {"task ring", [] { AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 40); }},
        {"task due", [] { MajorScheduler->head->due += 1; }},
        {"path grid", [&] { Path_Map->At(3, 2)->object = &blocker; }},
        {"path flag", [] { Path_Map->At(1, 1)->flag = 1; }},
        {"team resources", [] { Team_At(0)->AddKi(5); }},
        {"team planner", [] { Team_At(0)->waitUntil = 9; }},
        {"a group's mode", [] { Team_At(0)->poolGroup->mode = GROUP_AI; }},
        {"a team's structure mark", [] { Team_At(0)->hasHadStructure = 1; }},
        {"a team out of play", [] { Team_At(0)->outOfPlay = 1; }},
        {"a defeated team", [] { Team_At(0)->finished = 1; }},
        {"a reveal count", [] { Team_At(0)->revealCounts[3].count = 2; }},
        {"a reservation",
         [] {
             Team_At(0)->reservations[4] = {12, 1, 2, 3};
         }},
        {"a bound ally", [] { Team_At(0)->boundAllies[5] = 1; }},
        {"a hero record", [] { Team_At(0)->heroTable[2].kills = 3; }},
        {"a statistic", [] { Team_At(0)->statistics[7] = 4; }},
        {"a base",
         [] {
             // The base is linked both in the bases array and as a child of the team, with the
             // count raised to match, so the team is changed as a whole.
             TeamRecord* t = Team_At(0);
             t->bases[2] = new Base(true);
             t->AddChild(t->bases[2]);
             t->baseCount = 1;
         }},
        {"a hook",
         [] {
             // The mask has only bit 1 set, and the next row finds this hook at the head of
             // lists[2]. That row would have nothing to write to if this one did not come first.
             const GmAI h(1u << 1, GM_AI_PRIORITY, AlwaysTrue, BuildAI_OnEvent, 0, GM_AI_NONZERO, 0,
                          2, 1, 0, 0);
             RegisterGmAI(&h);
         }},
        {"a hook's fires", [] { GmAI_Manager->lists[2]->hook->firesLeft = 1; }},
        {"a periodic hook",
         [] {
             // Bit 0 is set as well here, which puts the hook in lists[1], where the due tick row
             // looks for it.
             const GmAI h(1u | 1u << 1, GM_AI_PRIORITY, AlwaysTrue, BuildAI_OnEvent, 1,
                          GM_AI_NONZERO, 0, -1, 1, 0, 0);
             RegisterGmAI(&h);
         }},
        // Only the periodic list consults a due tick.
        {"a hook's due tick", [] { GmAI_Manager->lists[1]->hook->nextDue = 7; }},
    };
    u64 last = first;
    for (const auto& c : cases) {
        c.change();
        const u64 now = Hash_Game_State();
        EXPECT_NE(now, last) << c.what;
        // The comparison moves along with the changes. Measured against the first digest instead,
        // a part that the digest leaves out would still pass, because the earlier rows had already
        // made a difference.
        last = now;
    }
    // The cell points at a local of this test, so it is emptied before the blocker goes out of
    // scope and before TearDown destroys the grid.
    Path_Map->At(3, 2)->object = nullptr;
}

// The duels, which no save holds, reach the digest: every machine runs them.
TEST_F(GameDigest, HeroDuelsReachTheDigest) {
    HeroFightManager& m = gHeroFightManager;
    u64 last = Hash_Game_State();
    // The first row puts slot 2 in use, so the slot rows after it all edit a duel that counts as
    // active.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a slot taken", [&] { m.slots[2].active = 1; }},
        {"its heroes", [&] { m.slots[2].heroB = 4; }},
        {"a recorded MP", [&] { m.slots[2].mpA = 30; }},
        {"its countdown", [&] { --m.slots[2].timer; }},
        {"its phase", [&] { m.slots[2].phase = DUEL_FIGHTING; }},
        {"its last hitter", [&] { m.slots[2].lastHitter = 9; }},
        {"the count", [&] { m.count = 1; }},
        {"a team's flag", [&] { m.teamInDuel[8] = 1; }},
    };
    for (const auto& c : cases) {
        c.change();
        const u64 now = Hash_Game_State();
        EXPECT_NE(now, last) << c.what;
        last = now;
    }
    // The manager is a global that TearDown does not touch. Without this the slot, the count and
    // the flag of team 8 would stay set for the next test in the process.
    m.Reset();
}

// A bullet's saved fields reach the digest.
TEST_F(GameDigest, BulletsReachTheDigest) {
    const DefRow row = Bullet_Row(3001, "NONE").i32_at(13, 20).i32_at(17, 10);
    ASSERT_EQ(Create_Definition(3001, row.str().data(), BULLET_ROW_SIZE), 1);
    Bullet b(3001);
    // Taken once the bullet exists, so the first row shows the effect of the weapon alone and not
    // of the bullet's creation.
    u64 last = Hash_Game_State();
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"weapon", [&] { b.SetTargetObject(2001); }},
        {"stat modifier", [&] { b.SetStatModifier(3); }},
        {"damage scale", [&] { b.SetDamageScale(12); }},
        {"charge flags", [&] { b.SetChargeFlags(0x8000); }},
        {"aim", [&] { b.SetAimedAtObject(1); }},
    };
    for (const auto& c : cases) {
        c.change();
        const u64 now = Hash_Game_State();
        EXPECT_NE(now, last) << c.what;
        last = now;
    }
    Clear_Definitions();
}

}  // namespace
