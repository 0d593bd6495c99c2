// Two machines of one battle, each with another local team, run the same
// orders through a hero duel: the first player challenges the second, the
// duel starts on both, and the challenged hero falls. Only the challenger's
// machine keeps the wait for its answer, and each machine counts the
// outcome for its own player; both print the same digest every tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "control/duel/hero_duel.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tests/support/text_lines.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit_hit_hooks.h"

namespace {

using namespace control_battle;

constexpr u32 DUEL_CHALLENGE_TICK = 4;
constexpr u32 DUEL_START_TICK = 8;
constexpr u32 DUEL_FIGHT_LIMIT = 900;
constexpr u32 DUEL_AFTER_END = 40;

Cmd Duel_Order(u32 tick, i32 code, u8 team, i32 unit, i32 param1, i32 param2) {
    Cmd c{};
    c.executeTick = static_cast<i32>(tick);
    c.code = code;
    c.team = team;
    c.unit = unit;
    c.param1 = param1;
    c.param2 = param2;
    return c;
}

bool Duel_Fighting() {
    for (const DuelSlot& s : gHeroFightManager.slots)
        if (s.active && s.phase == DUEL_FIGHTING) return true;
    return false;
}

// The machine whose local team is the given one: digests by tick, then
// what it kept for its own player ("local" lines, not compared).
std::string Run_Duel_Machine(const std::string& data, u32 localTeam) {
    ChildResult r = Run_In_Child([&] {
        Print_Fatal_And_End();
        SimOptions options = Demo_Battle_Options(data);
        options.localTeam = localTeam;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        // Duels are asked for between the players of a network game.
        GetGameInfoManager()->gameType = GAME_NETWORK;
        std::vector<Cmd> orders;
        std::size_t next = 0;
        const auto tick = [&] {
            battle.Tick(orders, &next);
            std::printf("%u %016llx\n", GameTick,
                        static_cast<unsigned long long>(Hash_Game_State()));
        };
        Unit* a = Spawn(DEMO_BLADE_HERO, 0);
        Unit* b = Spawn(DEMO_BLADE_HERO, 1, 1000);
        const i32 ia = a->InstanceIndex();
        const i32 ib = b->InstanceIndex();
        // The challenge reaches the other machine as a command; the
        // challenger's machine issues it itself and keeps its wait.
        while (GameTick < DUEL_CHALLENGE_TICK) tick();
        if (localTeam == 0)
            RequestHeroDuel(1, ia);
        else
            orders.push_back(Duel_Order(GameTick + 1, CMD_DUEL_REQUEST, 0, 1, ia, 0));
        std::printf("local pending %d\n", HeroDuel_Pending());
        orders.push_back(Duel_Order(DUEL_START_TICK, CMD_DUEL_START, 0, ia, 0, ib));
        while (GameTick < DUEL_FIGHT_LIMIT && !Duel_Fighting()) tick();
        if (!Duel_Fighting()) std::_Exit(7);
        Unit_Hit_Hooks.onHeroHit(a, b);
        b->ChangeHP(-100000);
        for (u32 i = 0; i < DUEL_AFTER_END; ++i) tick();
        const TeamRecord* own = Team_At(static_cast<i32>(localTeam));
        std::printf("local duels %d won %d lost %d\n", gHeroFightManager.count, own->duelOutcome1,
                    own->duelOutcome0);
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err << r.out.substr(0, 400);
    return r.out;
}

std::vector<std::string> Duel_Shared(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind("local", 0) != 0) out.push_back(l);
    return out;
}

TEST(DuelDigest, TwoMachinesAgreeThroughAChallengeAndItsEnd) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<std::string> challenger = Text_Lines(Run_Duel_Machine(dir.file("demo"), 0));
    const std::vector<std::string> challenged = Text_Lines(Run_Duel_Machine(dir.file("demo"), 1));
    // The machines did keep different things for their players.
    const std::vector<std::string> mine = {"local pending 1", "local duels 0 won 1 lost 0"};
    const std::vector<std::string> theirs = {"local pending 0", "local duels 0 won 0 lost 1"};
    std::vector<std::string> localA, localB;
    for (const std::string& l : challenger)
        if (l.rfind("local", 0) == 0) localA.push_back(l);
    for (const std::string& l : challenged)
        if (l.rfind("local", 0) == 0) localB.push_back(l);
    EXPECT_EQ(localA, mine);
    EXPECT_EQ(localB, theirs);
    const std::vector<std::string> a = Duel_Shared(challenger);
    const std::vector<std::string> b = Duel_Shared(challenged);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), static_cast<std::size_t>(DUEL_AFTER_END));
    for (std::size_t k = 0; k < a.size(); ++k) ASSERT_EQ(a[k], b[k]) << "line " << k;
}

}  // namespace
