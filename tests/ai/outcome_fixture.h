// A small battle world for the outcome tests: an open map, a handful of unit
// kinds with their costs, flags and hit points, teams of a chosen game, the
// team hooks installed and the outer loop's state cleared. Units are made
// through the unit factory and die the way the game kills them, so their
// game events reach the teams.
#pragma once

#include <gtest/gtest.h>

#include "netgame/machine/game_over.h"
#include "tests/ai/team_map_fixture.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"

namespace outcome_test {

// Kinds of the world: a build centre and a watchtower (structures), a
// worker with definition flag 1 (property flag 4, a producer), a plain
// fighter, the M.C.C., a hero and a magic hero.
constexpr i32 CENTRE = 1515;
constexpr i32 TOWER = 1517;
constexpr i32 WORKER = 1080;
constexpr i32 FIGHTER = 1010;
constexpr i32 MCC = 1127;
constexpr i32 HERO = 1003;
constexpr i32 MAGIC_HERO = 1018;
constexpr i32 FREE = 1137;  // costs nothing
constexpr u32 TEST_RELEASE_SITE = 7;

struct Kind {
    i32 id, flags, hp, ki, ore, food;
};
constexpr Kind KINDS[] = {{CENTRE, 0, 1500, 400, 200, 0},    {TOWER, 0, 500, 100, 50, 0},
                          {WORKER, 1, 60, 50, 25, 1},        {FIGHTER, 0, 120, 100, 100, 100},
                          {MCC, 0, 400, 300, 100, 0},        {HERO, 0, 100, 200, 100, 0},
                          {MAGIC_HERO, 0, 100, 200, 100, 0}, {FREE, 0, 80, 0, 0, 0}};

class OutcomeWorld : public team_map_test::TeamMapEnv {
  protected:
    void SetUp() override {
        TeamMapEnv::SetUp();
        GameResult = 0;
        LostPeerWaitEnded = 0;
        ASSERT_EQ(Register_Game_Over_Job(), 1);
        for (const Kind& k : KINDS)
            Define(k.id, Kind_Row(k.id, k.hp)
                             .i32_at(109, k.ki)
                             .i32_at(113, k.ore)
                             .i32_at(117, k.food)
                             .i32_at(153, k.flags));
        Create(Open_Map());
    }

    // An open map of 32 x 32 ground cells.
    static mapfile::MapFile Open_Map() {
        mapfile::MapFile m;
        m.version = 10;
        m.columns = 32;
        m.rows = 32;
        for (int r = 0; r < m.rows; ++r)
            for (int c = 0; c < m.columns; ++c) m.cell(c, r).tiles = {mapfile::Tile{true, 0, 2, 3}};
        return m;
    }
    // A slot of the tribe, human or computer; the local one is the first.
    static MakeTeamInfo Slot(i32 tribe, i32 computer, u8 local) {
        MakeTeamInfo s{};
        s.tribe = tribe;
        s.computer = computer;
        s.local = local;
        return s;
    }
    static void Teams(i32 gameType, std::initializer_list<MakeTeamInfo> slots) {
        GetGameInfoManager()->gameType = gameType;
        for (const MakeTeamInfo& s : slots) RegisterTeamSlot(&s);
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
    }
    // A unit of the kind for the team, in a row that keeps units apart.
    Unit* Make(i32 id, i32 team) {
        const i32 x = 60 + (made % 16) * 60;
        const i32 y = 60 + (made / 16) * 60 + team * 600;
        ++made;
        return CreateUnitAt(id, Pack_XY(x, y), 0, team, 0, 0);
    }
    // Dies the way the game removes a unit.
    static void Kill(K2Object* unit) {
        unit->Destroy();
        unit->Release(0, TEST_RELEASE_SITE);
    }
    static void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            ++GameTick;
            ProcessAllTasks();
        }
    }

    i32 made = 0;
};

}  // namespace outcome_test
