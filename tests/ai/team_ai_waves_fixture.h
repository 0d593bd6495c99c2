// The demo battle with a third team (no units of its own until a test
// gives it some): team 0 a computer team, team 1 the local human player,
// team 2 a further player, then the neutral team. Helpers put real demo
// units on the map and read what the computer players made of them.
#pragma once

#include <vector>

#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/team/map_units.h"
#include "ai/teamai/ai_values.h"
#include "tests/ai/cmd_group_fixture.h"
#include "tests/support/fatal_stop.h"
#include "tools/demo/demo_defs.h"
#include "world/place/placement.h"

namespace waves_test {

// A place of open ground far from both camps, for a third team's base.
constexpr i32 FAR_X = 1200;
constexpr i32 FAR_Y = 1300;

class WaveBattle : public cmd_group_test::CmdGroupBattle {
  protected:
    void SetUp() override {
        players = 3;
        CmdGroupBattle::SetUp();
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        AI_OneOnOne = 0;
        AI_DistantExpansionBudget = 0;
    }
    void TearDown() override {
        AI_OneOnOne = 0;
        AI_DistantExpansionBudget = 0;
        CmdGroupBattle::TearDown();
    }

  public:
    static Unit* Put(i32 id, i32 x, i32 y, i32 teamIndex) {
        return CreateUnit(-1, id, Pack_XY(x, y), CurrentMap->GetGroundHeight(x, y), teamIndex);
    }
    static i32 Neutral_Index() {
        for (i32 i = 0; i < MAX_TEAMS; ++i)
            if (TeamRecord* t = Team_At(i); t && t->tribe == TEAM_KIND_NEUTRAL) return i;
        return -1;
    }
    static i32 Fighter_Of(i32 teamIndex) {
        return Demo_Tribes()[static_cast<size_t>(teamIndex % 3)].fighter;
    }
    // Every command group of the team's bases, base by base.
    static std::vector<CmdGroup*> Cmd_Groups(const TeamRecord* t) {
        std::vector<CmdGroup*> out;
        for (Base* b : t->bases)
            if (b)
                for (UnitContainer* c = b->firstChild; c; c = c->nextSibling)
                    if (c->GetGroupType() == 2) out.push_back(static_cast<CmdGroup*>(c));
        return out;
    }
    static i64 Value_Of(Base* b) {
        i32 a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        b->GetCombatValueByClass(&a1, &a2, &b1, &b2);
        return static_cast<i64>(a1) + a2 + b1 + b2;
    }
    static Base* Only_Base(const TeamRecord* t) {
        Base* found = nullptr;
        for (Base* b : t->bases)
            if (b) found = b;
        return found;
    }
    // Team 2 gets a base of a command centre, placed as the map places its
    // units, and n fighters far from the camps; the base.
    static Base* Third_Base(i32 fighters) {
        const MapPos at{Pack_XY(FAR_X, FAR_Y),
                        static_cast<i16>(CurrentMap->GetGroundHeight(FAR_X, FAR_Y))};
        EXPECT_NE(Map_CreateUnit(Demo_Tribes()[0].commandCentre, at, 2, 0, 0), nullptr);
        for (i32 i = 0; i < fighters; ++i)
            EXPECT_NE(Put(Fighter_Of(2), FAR_X - 200 + (i % 8) * 50, FAR_Y - 200 + (i / 8) * 50, 2),
                      nullptr);
        return Only_Base(Team_At(2));
    }
    // A fighter a wave may take: the demo's fighters belong to neither of
    // the two attacker classes (property bits 1 and 2), so each recruit is
    // given one, the classes taking turns.
    Unit* Recruit(i32 teamIndex, i32 x, i32 y) {
        Unit* u = Put(Fighter_Of(teamIndex), x, y, teamIndex);
        EXPECT_NE(u, nullptr);
        if (!u) return nullptr;
        u->SetFlags(recruits.size() % 2 == 0 ? 1 : 2);
        recruits.push_back(u);
        return u;
    }
    void Recruits(i32 teamIndex, i32 n, i32 x, i32 y) {
        for (i32 i = 0; i < n; ++i) Recruit(teamIndex, x + (i % 4) * 48, y + (i / 4) * 48);
    }
    // The recruits' combat values, both summed.
    i64 Recruits_Value(i32 teamIndex) const {
        i64 sum = 0;
        for (Unit* u : recruits)
            if (u->GetTeam() == teamIndex) {
                i32 a = 0, b = 0;
                u->GetStrengthValues(&a, &b);
                sum += a + b;
            }
        return sum;
    }
    // Fighters of the team around the point until the test holds (at most
    // 60 of them): whether it holds. Team 0's are recruits.
    template <class Test>
    bool Reinforce(i32 teamIndex, i32 x, i32 y, Test holds) {
        for (i32 i = 0; i < 60 && !holds(); ++i) {
            const i32 px = x - 150 + (i % 7) * 48;
            const i32 py = y - 150 + (i / 7) * 48;
            if (teamIndex == 0)
                Recruit(teamIndex, px, py);
            else
                Put(Fighter_Of(teamIndex), px, py, teamIndex);
        }
        return holds();
    }
    static void Ally(i32 a, i32 b) { Team_At(a)->SetAlly(b, 0); }

    std::vector<Unit*> recruits;
};

}  // namespace waves_test
