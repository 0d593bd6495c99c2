// The computer players' share of a tick: a skirmish against the computer, as
// torv-sim --skirmish starts one, on a generated 128 x 128-cell map with five
// starts, the local player's team idle (no orders) and four computer teams of
// the three tribes, run for 36,000 ticks (25 minutes of game time). Timed are
// the calls into the AI: the events posted by units and the world (each
// handed to its team and to the hooks, where the planners, the team AI and
// the group AI run) and the hook manager's tick job (the periodic tick event
// and the command groups' poll); a call made from inside another is part of
// the outer one, and the time is the thread's CPU time. "mean", "p999" (a
// thousandth of the ticks take longer) and "worst" are the AI's time in a
// tick divided by the 41.7 ms a tick lasts at the default game speed (24
// ticks a second); "tick_job_mean" is the tick job's part of the mean and
// "whole_tick_mean" the whole tick's time on the same scale. The timing
// wraps the game's own hooks and job from outside: the game runs, and would
// digest and save, as it does untimed.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ai/gmai/gm_ai_tick.h"
#include "ai/team/team.h"
#include "bench/demo_folder.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "tools/demo/demo_skirmish_map.h"
#include "units/unit/unit_hooks.h"
#include "world/world_hooks.h"

namespace {

// The thread's CPU time: on a machine shared with other work, time the
// thread spent preempted would swamp a tick's few microseconds.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

constexpr int kCells = 128;
constexpr int kComputers = 4;
constexpr int kTeams = kComputers + 1;  // and the local player's
constexpr u32 kTicks = 36000;
constexpr double kRealTickNs = 1e9 / 24;

// The AI's time in the tick that runs; calls made inside a timed call are
// not timed again.
struct AiClock {
    int depth = 0;
    Clock::duration tick{};
    Clock::duration tickJob{};
    long calls = 0;
};
AiClock Ai;

template <typename Fn>
void Timed(Clock::duration* part, Fn&& call) {
    if (Ai.depth > 0) {
        call();
        return;
    }
    ++Ai.depth;
    ++Ai.calls;
    const Clock::time_point start = Clock::now();
    call();
    const Clock::duration spent = Clock::now() - start;
    --Ai.depth;
    Ai.tick += spent;
    if (part) *part += spent;
}

// The hooks the game installed, called by the timed ones.
void (*World_Post)(const GmEvent*) = nullptr;
void (*Unit_Post)(i32, i32, i32, i32, i32, i32) = nullptr;

void Timed_World_Post(const GmEvent* event) {
    Timed(nullptr, [&] { World_Post(event); });
}

void Timed_Unit_Post(i32 kind, i32 team, i32 index, i32 x, i32 y, i32 z) {
    Timed(nullptr, [&] { Unit_Post(kind, team, index, x, y, z); });
}

i32 Timed_Tick_Job(Task* task) {
    i32 stays = 0;
    Timed(&Ai.tickJob, [&] { stays = GmAI_TickJob(task); });
    return stays;
}

// Wraps the three ways into the AI. The tick job is the ring's start task,
// which the scheduler finds by the job registered under its id: it keeps
// that id, so the battle runs and saves as it would untimed.
bool Time_The_Ai() {
    if (!World_Hooks.PostGmEvent || !Unit_Hooks.postGmEvent || !MajorScheduler ||
        !MajorScheduler->head || MajorScheduler->head->job != GmAI_TickJob)
        return false;
    World_Post = World_Hooks.PostGmEvent;
    Unit_Post = Unit_Hooks.postGmEvent;
    World_Hooks.PostGmEvent = Timed_World_Post;
    Unit_Hooks.postGmEvent = Timed_Unit_Post;
    if (!Register_Job(JOB_START_TASK, Timed_Tick_Job)) return false;
    MajorScheduler->head->job = Timed_Tick_Job;
    return true;
}

i32 Computer_Teams_Playing() {
    i32 playing = 0;
    for (i32 k = 0; k < MAX_TEAMS; ++k)
        if (const TeamRecord* t = Team_At(k);
            t && t->isComputer == 1 && t->tribe != TEAM_KIND_NEUTRAL && !t->finished)
            ++playing;
    return playing;
}

i32 Units_Of_Computer_Teams() {
    i32 units = 0;
    for (i32 k = 0; k < MAX_TEAMS; ++k)
        if (TeamRecord* t = Team_At(k); t && t->isComputer == 1 && t->tribe != TEAM_KIND_NEUTRAL)
            for (i32 id = 1001; id < 2000; ++id) units += t->CountAllUnits(id);
    return units;
}

void BM_AiShareOfSkirmishTick(benchmark::State& state) {
    DemoSkirmishField field;
    field.columns = kCells;
    field.rows = kCells * 2;
    field.teams = kTeams;
    Sim_Battle sim;
    if (!Begin_Demo_Battle(sim, Demo_Skirmish_Map_File(field), "SKIRMISH.MAP", true)) {
        state.SkipWithError("the skirmish does not start");
        return;
    }
    if (Computer_Teams_Playing() != kComputers || !Time_The_Ai()) {
        state.SkipWithError("the skirmish has not four computer teams, or its AI cannot be timed");
        return;
    }
    const std::vector<Cmd> noOrders;
    std::size_t next = 0;
    Clock::duration ai{};
    Clock::duration worst{};
    u32 worstTick = 0;
    Clock::duration whole{};
    std::vector<Clock::duration> ticks;
    ticks.reserve(kTicks);
    i32 mostUnits = 0;
    for (auto _ : state) {
        while (GameTick < kTicks) {
            Ai.tick = {};
            const Clock::time_point start = Clock::now();
            sim.Tick(noOrders, &next);
            whole += Clock::now() - start;
            ai += Ai.tick;
            ticks.push_back(Ai.tick);
            if (Ai.tick > worst) {
                worst = Ai.tick;
                worstTick = GameTick;
            }
            if (GameTick % 1200 == 0) mostUnits = std::max(mostUnits, Units_Of_Computer_Teams());
        }
    }
    const auto ratio = [](Clock::duration d, double ticks) {
        return std::chrono::duration<double, std::nano>(d).count() / ticks / kRealTickNs;
    };
    state.counters["mean"] = ratio(ai, kTicks);
    state.counters["worst"] = ratio(worst, 1);
    state.counters["worst_tick"] = worstTick;
    // One tick in a thousand is dearer than this.
    auto rare = ticks.begin() + static_cast<std::ptrdiff_t>(ticks.size() * 999 / 1000);
    std::nth_element(ticks.begin(), rare, ticks.end());
    state.counters["p999"] = rare == ticks.end() ? 0 : ratio(*rare, 1);
    state.counters["tick_job_mean"] = ratio(Ai.tickJob, kTicks);
    state.counters["calls_per_tick"] = static_cast<double>(Ai.calls) / kTicks;
    state.counters["whole_tick_mean"] = ratio(whole, kTicks);
    // What the battle came to: the computer teams' most units at a time and
    // how many of them still play at the end.
    state.counters["most_units"] = mostUnits;
    state.counters["teams_left"] = Computer_Teams_Playing();
}
BENCHMARK(BM_AiShareOfSkirmishTick)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
