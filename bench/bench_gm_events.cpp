// Posting a kind-6 event (a unit hit) of a team with 50 hooks of that kind,
// each testing its condition against its value and running its callback,
// against a plain loop calling 50 function pointers.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team.h"
#include "bench/ratio.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_info.h"
#include "engine/memory/heap.h"

namespace {

constexpr int kHooks = 50;

volatile i32 g_work = 0;

i32 Count_Condition(const GmEvent* e, GmAI*) {
    return e->unit;
}
void Count_Run(const GmEvent* e, GmAI*) {
    g_work = g_work + e->other;
}
void Plain_Callback(const GmEvent* e) {
    if (e->unit != 0) g_work = g_work + e->other;
}

void BM_PostGmEventKind6(benchmark::State& state) {
    Init_Mem(16 << 20, 32 << 20, 4000);
    Start_Inst_Table();
    CreateGameInfoManager();
    MakeTeamInfo slot{};
    slot.used = 1;
    GetGameInfoManager()->AddTeam(new TeamRecord(&slot));
    GmAIManager_Init(1);
    for (int i = 0; i < kHooks; ++i) {
        const GmAI h(1u << 5, GM_AI_PRIORITY, Count_Condition, Count_Run, 0, GM_AI_NONZERO, 0, -1,
                     1, i, 0);
        RegisterGmAI(&h);
    }
    const GmEvent hit{6, 0, 1, 2, 100, 200, 0};
    std::vector<void (*)(const GmEvent*)> plain(kHooks, Plain_Callback);
    Run_With_Ratio(
        state, [&] { AI_PostGmEvent(&hit); },
        [&] {
            for (auto fn : plain) fn(&hit);
        });
    GmAIManager_Free();
    DeleteGameInfoManager();
    Free_Inst_Table();
}
BENCHMARK(BM_PostGmEventKind6);

}  // namespace
