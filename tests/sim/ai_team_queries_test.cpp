// The planners' team queries on the demo battle's real teams and units:
// the instance-table walks against plain scans, the nation-bound kinds and
// the free research of a new producer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/search/team_queries.h"
#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"

namespace {

using namespace control_battle;

class AiTeamQueries : public DemoBattleFixture {};

// The reference: every slot of the table in index order.
K2Object* Plain_First(i32 team, i32 type) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->GetLifeState() != 1 && o->GetTeam() == team &&
            (type == 0 || o->ID() == type))
            return o;
    }
    return nullptr;
}
i32 Plain_Count(i32 team, i32 type, i32 bits) {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->GetLifeState() != 1 && o->GetTeam() == team && o->ID() == type &&
            o->TestEffect(bits, 0))
            ++n;
    }
    return n;
}

// Marks spread over the map's units, then the two walks against the plain
// scans for every team and every kind on the map; a unit that joins in a
// freed slot and one whose death has begun count as the scans say.
TEST_F(AiTeamQueries, TheTableWalksEqualPlainIndexOrderScans) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Run_For(battle, 30);
        i32 kinds[64];
        i32 kindCount = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || !o->IsUnit()) continue;
            if (i % 3 == 0) o->SetEffect(0x800, 0);
            if (i % 5 == 0) o->SetEffect(0x1000, 0);
            bool known = false;
            for (i32 k = 0; k < kindCount; ++k) known |= kinds[k] == o->ID();
            if (!known && kindCount < 64) kinds[kindCount++] = o->ID();
        }
        i32 mismatches = 0;
        i32 checks = 0;
        for (i32 team = 0; team < 4; ++team) {
            mismatches += FindTeamUnitOfType(team, 0) != Plain_First(team, 0);
            for (i32 k = 0; k < kindCount; ++k) {
                mismatches += FindTeamUnitOfType(team, kinds[k]) != Plain_First(team, kinds[k]);
                for (const i32 bits : {0x800, 0x1000, 0x1800, 0x4})
                    mismatches += CountTeamUnitsWithEffect(team, kinds[k], bits) !=
                                  Plain_Count(team, kinds[k], bits);
                checks += 5;
            }
        }
        std::printf("%d %d %d", mismatches, checks > 50,
                    CountTeamUnitsWithEffect(0, kinds[0], 0x800) +
                            CountTeamUnitsWithEffect(1, kinds[0], 0x800) >
                        0);
    });
    EXPECT_EQ(out, "0 1 1");
}

// The neutral team is led by the computer but is no player: neither count
// takes it, whichever way its flag is set.
TEST_F(AiTeamQueries, TeamCountsLeaveOutTheNeutralTeam) {
    const std::string out = In_Battle([](Sim_Battle&) {
        TeamRecord* neutral = Team_At(DEMO_NEUTRAL_TEAM);
        std::printf("%d %d|", neutral->isComputer, neutral->tribe);
        for (const i32 first : {0, 1}) {
            Team_At(0)->isComputer = first;
            Team_At(1)->isComputer = 1;
            for (const i32 flag : {1, 0}) {
                neutral->isComputer = flag;
                std::printf("%d%d ", CountComputerTeams(), CountHumanTeams());
            }
        }
    });
    EXPECT_EQ(out, "1 3|11 11 20 20 ");
}

TEST_F(AiTeamQueries, NationBoundKindsNeedTheirNation) {
    struct Case {
        i32 id, nation, allowed;
    };
    const Case cases[] = {
        {1055, 0, 1}, {1055, 1, 0}, {1545, 0, 1}, {1545, 5, 0}, {1061, 1, 1}, {1105, 2, 0},
        {1006, 2, 1}, {1114, 3, 0}, {1012, 3, 1}, {1021, 4, 0}, {1027, 4, 1}, {1125, 0, 0},
        {1042, 5, 1}, {1121, 5, 1}, {1121, 4, 0}, {1001, 3, 1}, {1546, 2, 1}, {20001, 1, 1},
    };
    const std::string out = In_Battle([&](Sim_Battle&) {
        for (const Case& c : cases) {
            Team_At(0)->nation = c.nation;
            std::printf("%d", IsHeroAllowedForNation(0, c.id));
        }
        std::printf(" %d", IsHeroAllowedForNation(7, 1055));
    });
    std::string expected;
    for (const Case& c : cases) expected += std::to_string(c.allowed);
    EXPECT_EQ(out, expected + " 0");
}

// Producer 1540 offers 20008, 20011, 20014, 20017, 20020 and 20022; 1521
// offers only 20001, 1501 among others 20043.
TEST_F(AiTeamQueries, AFreeResearchGrantSkipsTheEarnedKnownAndRunningOnes) {
    const std::string out = In_Battle([](Sim_Battle&) {
        TeamRecord* t = Team_At(1);
        t->AddTechCount(20011, 2);
        t->SetTechState(20014, 1);
        std::printf("%d", AI_GrantFreeResearch(1, 1540));
        for (const i32 id : {20008, 20011, 20014, 20017, 20020, 20022})
            std::printf(" %d", t->GetTechCount(id));
        std::printf(" | %d %d", AI_GrantFreeResearch(1, 1521), t->GetTechCount(20001));
        std::printf(" | %d %d", AI_GrantFreeResearch(1, 1501), t->GetTechCount(20043));
        std::printf(" | %d", AI_GrantFreeResearch(1, 1001));
        std::printf(" | %d", Team_At(0)->GetTechCount(20008));
    });
    EXPECT_EQ(out, "1 1 2 0 1 1 0 | 1 0 | 1 0 | 0 | 0");
}

}  // namespace
