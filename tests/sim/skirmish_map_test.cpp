// The generated skirmish field: the same field gives the same file, another
// seed other boulders, and a skirmish against the computer begun on it, as
// torv-sim --skirmish begins one, gives every team its start with a KI and
// an ORE site close by; the computer teams put their workers to work and
// run on without a fatal report; the demo's own field gives each of its
// three starts a team.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "ai/tribe/team_tribe.h"
#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_field_map.h"
#include "tools/demo/demo_skirmish_map.h"
#include "tools/formats/map_writer.h"
#include "units/worker/resource_sites.h"

namespace {

constexpr int TEAMS = 5;  // the local player's and four computer teams
constexpr u32 RUN_TICKS = 1200;
constexpr i32 SITE_REACH = 400;  // a start's sites lie this close to it
constexpr i32 GATHER_FIRST = 4001;
constexpr i32 GATHER_LAST = 4004;
constexpr u32 SETTLE_TICKS = 2100;  // time enough to raise a centre and its drop-off

DemoSkirmishField Skirmish_Field(int seed) {
    DemoSkirmishField f;
    f.columns = 64;
    f.rows = 128;
    f.teams = TEAMS;
    f.seed = seed;
    return f;
}

bool Is_Site(i32 id) {
    return id == DEMO_KI_SITE || id == DEMO_ORE_SITE;
}

// The nearest site of the kind to the point, in pixels each way.
i32 Nearest(i32 id, i32 x, i32 y) {
    i32 best = 1 << 30;
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        K2Object* o = Index2Ptr(i);
        if (!o || o->ID() != id) continue;
        i16 p[3];
        o->GetPosition(p);
        const i32 d = std::max(std::abs(p[0] - x), std::abs(p[1] - y));
        best = std::min(best, d);
    }
    return best;
}

std::vector<K2Object*> Team_Units(i32 team) {
    std::vector<K2Object*> units;
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1))
        if (K2Object* o = Index2Ptr(i); o && o->GetTeam() == team) units.push_back(o);
    return units;
}

TEST(SkirmishMap, TheSameFieldGivesTheSameFileAndAnotherSeedOtherBoulders) {
    const std::string first = mapfile::Str(Demo_Skirmish_Map_File(Skirmish_Field(1)));
    EXPECT_EQ(mapfile::Str(Demo_Skirmish_Map_File(Skirmish_Field(1))), first);
    const mapfile::MapFile other = Demo_Skirmish_Map_File(Skirmish_Field(2));
    EXPECT_NE(mapfile::Str(other), first);
    // Only the boulders move: the starts and sites stay.
    const mapfile::MapFile m = Demo_Skirmish_Map_File(Skirmish_Field(1));
    ASSERT_EQ(m.starts.size(), other.starts.size());
    EXPECT_EQ(m.starts.size(), static_cast<std::size_t>(TEAMS + 1));
    ASSERT_EQ(m.units.size(), other.units.size());
    for (std::size_t k = 0; k < m.units.size(); ++k) {
        EXPECT_EQ(m.units[k].x, other.units[k].x);
        EXPECT_EQ(m.units[k].y, other.units[k].y);
        EXPECT_TRUE(Is_Site(m.units[k].id) || m.units[k].id == DEMO_VILLAGE) << m.units[k].id;
    }
}

class SkirmishMapBattle : public DemoBattleFixture {
  protected:
    // Begins the skirmish in the child, runs it to the tick and reports on
    // the battle still running.
    template <class Report>
    void Run_Skirmish(u32 ticks, Report report, const char* map = "SKIRMISH.MAP") {
        control_battle::Print_Fatal_And_End();
        Sim_Battle battle;
        SimOptions options;
        options.data = dir.file("demo");
        options.map = map;
        options.skirmish = true;
        if (!battle.Begin(options, stderr)) std::_Exit(2);
        const std::vector<Cmd> none;
        std::size_t next = 0;
        while (GameTick < ticks) battle.Tick(none, &next);
        report();
    }
    void Write_Map() {
        ASSERT_TRUE(mapfile::Build(Demo_Skirmish_Map_File(Skirmish_Field(1)))
                        .save(dir.file("demo") + "/Map/SKIRMISH.MAP"));
    }
};

TEST_F(SkirmishMapBattle, EveryStartHasItsSitesAndTheComputerTeamsGoToWork) {
    Write_Map();
    ChildResult r = Run_In_Child([&] {
        Run_Skirmish(RUN_TICKS, [] {
            for (i32 k = 0; k < TEAMS; ++k) {
                i32 units = 0;
                i32 gathering = 0;
                i32 ki = 1 << 30;
                i32 ore = 1 << 30;
                for (K2Object* u : Team_Units(k)) {
                    ++units;
                    Cmd order{};
                    u->GetOrder(&order);
                    if (order.code >= GATHER_FIRST && order.code <= GATHER_LAST) ++gathering;
                    i16 p[3];
                    u->GetPosition(p);
                    ki = std::min(ki, Nearest(DEMO_KI_SITE, p[0], p[1]));
                    ore = std::min(ore, Nearest(DEMO_ORE_SITE, p[0], p[1]));
                }
                std::printf("team %d %d %d %d %d %d\n", k, Team_At(k)->isComputer, units, gathering,
                            ki <= SITE_REACH, ore <= SITE_REACH);
            }
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    std::istringstream in(r.out);
    for (i32 k = 0; k < TEAMS; ++k) {
        SCOPED_TRACE(k);
        std::string word;
        i32 team = -1, computer = -1, units = 0, gathering = 0, ki = 0, ore = 0;
        ASSERT_TRUE(in >> word >> team >> computer >> units >> gathering >> ki >> ore) << r.out;
        EXPECT_EQ(team, k);
        // The local player's team is the only human one.
        EXPECT_EQ(computer, k == 0 ? 0 : 1);
        EXPECT_GE(units, 5) << "the start's first unit and its four workers";
        EXPECT_TRUE(ki && ore) << "a KI and an ORE site by the start";
        if (computer) EXPECT_GE(gathering, 1) << r.out;
    }
}

// Every computer team's workers raise its tribe's centre and the drop-off
// its ki goes to: a builder that steps around its structure keeps building.
TEST_F(SkirmishMapBattle, EveryComputerTeamFinishesItsCentreAndKiDropOff) {
    Write_Map();
    ChildResult r = Run_In_Child([&] {
        Run_Skirmish(SETTLE_TICKS, [] {
            for (i32 k = 0; k < TEAMS; ++k) {
                TeamRecord* t = Team_At(k);
                const i32 centre = TeamTribe_BaseType(t->tribe);
                i32 centres = 0;
                i32 dropOffs = 0;
                for (K2Object* u : Team_Units(k)) {
                    if (!u->IsBuilt()) continue;
                    if (u->ID() == centre) ++centres;
                    if (Is_Drop_Off_Kind(u->ID()) && (t->tribe != 0 || u->ID() == ALLOY_EXTRACTOR))
                        ++dropOffs;
                }
                std::printf("team %d %d %d %d\n", k, t->isComputer, centres, dropOffs);
            }
            std::fflush(stdout);
            std::_Exit(0);
        });
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    std::istringstream in(r.out);
    for (i32 k = 0; k < TEAMS; ++k) {
        SCOPED_TRACE(k);
        std::string word;
        i32 team = -1, computer = -1, centres = 0, dropOffs = 0;
        ASSERT_TRUE(in >> word >> team >> computer >> centres >> dropOffs) << r.out;
        if (!computer) continue;
        EXPECT_GE(centres, 1) << r.out;
        EXPECT_GE(dropOffs, 1) << r.out;
    }
}

// The demo's own field, in the skirmish's map list: each of its three starts
// gives a team its units with a KI and an ORE site close by.
TEST_F(SkirmishMapBattle, TheDemosFieldGivesEachOfItsStartsATeam) {
    constexpr u32 TICKS = 60;
    ChildResult r = Run_In_Child([&] {
        Run_Skirmish(
            TICKS,
            [] {
                for (i32 k = 0; k < DEMO_FIELD_STARTS; ++k) {
                    i32 units = 0, ki = 1 << 30, ore = 1 << 30;
                    for (K2Object* u : Team_Units(k)) {
                        ++units;
                        i16 p[3];
                        u->GetPosition(p);
                        ki = std::min(ki, Nearest(DEMO_KI_SITE, p[0], p[1]));
                        ore = std::min(ore, Nearest(DEMO_ORE_SITE, p[0], p[1]));
                    }
                    std::printf("team %d %d %d %d\n", k, units, ki <= SITE_REACH,
                                ore <= SITE_REACH);
                }
                std::fflush(stdout);
                std::_Exit(0);
            },
            "FIELD.MAP");
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    std::istringstream in(r.out);
    for (i32 k = 0; k < DEMO_FIELD_STARTS; ++k) {
        SCOPED_TRACE(k);
        std::string word;
        i32 team = -1, units = 0, ki = 0, ore = 0;
        ASSERT_TRUE(in >> word >> team >> units >> ki >> ore) << r.out;
        EXPECT_EQ(team, k);
        EXPECT_GE(units, 5) << "the start's first unit and its four workers";
        EXPECT_TRUE(ki && ore) << "a KI and an ORE site by the start";
    }
}

}  // namespace
