// Counters a saved game sets as it stands, at the top of their range, in the
// demo battle: the fades, the effect controllers, the computer players'
// periodic hooks and the teams' technology and structure counts wrap
// instead of overflowing (a sanitizer report ends the child).
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ai/gmai/gm_ai.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "effects/light/light_table.h"
#include "effects/light/sfx_fade.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_cntrl.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/every_effect.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_orders.h"

namespace {

TEST(SavedCounters, FadeCountersAtTheTopWrap) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string data = dir.file("demo");
    ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        static const std::vector<SFXDef> rows = every_effect::Every_Kind();
        // The list's fade-in row, which needs no owner, started both ways.
        const SFXStartInfo fade = SFX_Row_Record(rows.data(), 3);
        LightTable& t = Light_Table;
        t.fadeOutAllowed = 1;
        t.fadeOutRequests = INT_MAX;
        t.fadeOutsStarted = INT_MAX;
        t.fadeInsStarted = INT_MAX;
        const i32 out = StartSFXFadeOut(fade);
        const i32 in = StartSFXFadeIn(fade);
        std::printf("%d %d %d %d %d\n", out, in, t.fadeOutRequests, t.fadeOutsStarted,
                    t.fadeInsStarted);
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    EXPECT_EQ(r.out, "1 1 " + std::to_string(INT_MIN) + " " + std::to_string(INT_MIN) + " " +
                         std::to_string(INT_MIN) + "\n");
}

// The demo battle run in a child to tick until, with every effect kind
// started on every unit on the ticks it is due; then at runs and prints
// what the test compares.
ChildResult In_Demo_Battle(u32 until, const std::function<void(Sim_Battle&)>& at) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string data = dir.file("demo");
    return Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        static const std::vector<SFXDef> rows = every_effect::Every_Kind();
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        while (GameTick < until) {
            every_effect::Start_Effects_If_Due(rows);
            battle.Tick(orders, &next);
        }
        at(battle);
        std::fflush(stdout);
        std::_Exit(0);
    });
}

void Run_Ticks(Sim_Battle& battle, u32 ticks) {
    const std::vector<Cmd> none;
    std::size_t next = 0;
    for (u32 i = 0; i < ticks; ++i) battle.Tick(none, &next);
}

// Running texture and key animations whose step count stands at the top
// step on past it.
TEST(SavedCounters, ControllerCountsAtTheTopWrap) {
    ChildResult r = In_Demo_Battle(265, [](Sim_Battle& battle) {
        i32 controllers = 0;
        for (i32 i = 0; i < MAX_INSTANCES; ++i)
            if (auto* c = dynamic_cast<SFXCntrl*>(InstTbl[i]);
                c && c->cntrlState == SFX_CNTRL_RUNNING) {
                c->count = INT_MAX;
                ++controllers;
            }
        Run_Ticks(battle, 20);
        std::printf("%s\n", controllers > 0 ? "stepped" : "none running");
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    EXPECT_EQ(r.out, "stepped\n");
}

// Periodic hooks of the computer players whose period is the largest a
// save holds come due and are put off again.
TEST(SavedCounters, HookPeriodsAtTheTopWrap) {
    ChildResult r = In_Demo_Battle(30, [](Sim_Battle& battle) {
        i32 hooks = 0;
        for (GmAINode* n = GmAI_Manager ? GmAI_Manager->lists[1] : nullptr; n; n = n->next) {
            n->hook->period = INT_MAX;
            n->hook->nextDue = GameTick;
            ++hooks;
        }
        Run_Ticks(battle, 70);
        std::printf("%s\n", hooks > 0 ? "put off" : "no hook");
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    EXPECT_EQ(r.out, "put off\n");
}

// A team's technology count and its base's structure count at the top of
// their range take one more.
TEST(SavedCounters, TechAndStructureCountsAtTheTopWrap) {
    ChildResult r = In_Demo_Battle(1, [](Sim_Battle&) {
        TeamRecord* t = Team_At(0);
        if (!t || !t->defaultBase) std::_Exit(4);
        TechEntry& tech = t->techTable[0];
        tech.count = INT_MAX;
        t->AddTechCount(tech.id, 1);
        StructureCount& built = t->defaultBase->structureCounts[0];
        built.count = INT_MAX;
        t->defaultBase->AddStructureCount(built.type, 1);
        std::printf("%d %d\n", t->GetTechCount(tech.id), t->defaultBase->CountType(built.type));
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    EXPECT_EQ(r.out, std::to_string(INT_MIN) + " " + std::to_string(INT_MIN) + "\n");
}

}  // namespace
