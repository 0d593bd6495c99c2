// The duel outcomes on a team's army: the refused duel's penalty weighed by
// the heroes of both sides, run by command 2006, and the surrender of the
// duel loser's cheapest first units to the winner.
#include <map>
#include <utility>

#include "ai/team/team_outcome.h"
#include "core/object/cmd.h"
#include "netgame/machine/machine_hooks.h"
#include "tests/ai/outcome_fixture.h"

using namespace outcome_test;

namespace {

// Sets heroes of two teams against each other and checks the hit points or units that a duel
// costs. Hero makes a unit with exact hit points for the penalty tests, which call
// DamageUnitsByArmyRatio directly or reach it through command 2006. Census counts living units by
// team and kind for the surrender tests, where units change sides. The instance table is shared,
// so a test that runs several armies must rebuild the world between them.
class TeamArmy : public OutcomeWorld {
  protected:
    void SetUp() override {
        OutcomeWorld::SetUp();
        Teams(GAME_SKIRMISH, {Slot(0, 0, 1), Slot(1, 1, 0)});
    }
    Unit* Hero(i32 id, i32 team, i32 hp) {
        Unit* u = Make(id, team);
        // ChangeHP takes a difference: to bring a unit from 120 to 80 it is given -40.
        u->ChangeHP(hp - u->GetHP());
        return u;
    }
    // (team, kind) -> living units (the dead wait for their deletion).
    static std::map<std::pair<i32, i32>, i32> Census() {
        std::map<std::pair<i32, i32>, i32> n;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (K2Object* o = InstTbl[i]; o && o->IsUnit() && o->GetLifeState() == 0)
                ++n[{o->GetTeam(), o->ID()}];
        return n;
    }
};

TEST_F(TeamArmy, TheStrongerSideLosesThirtyPercentDownToSeventy) {
    Unit* full = Hero(HERO, 0, 100);
    Unit* hurt = Hero(HERO, 0, 80);
    Unit* low = Hero(HERO, 0, 60);
    Hero(MAGIC_HERO, 1, 100);
    ASSERT_EQ(full->GetHP(), 100);
    EXPECT_EQ(Team_At(0)->DamageUnitsByArmyRatio(1), 1);
    EXPECT_EQ(full->GetHP(), 70);
    EXPECT_EQ(hurt->GetHP(), 70);  // 56 is raised back to 70
    // The floor of 70 only limits the loss; a hero already below it is neither hurt nor healed.
    EXPECT_EQ(low->GetHP(), 60);
}

TEST_F(TeamArmy, TheRatioFollowsTheWeightOfTheHeroes) {
    struct Case {
        const char* name;
        std::vector<i32> own, theirs;
        i32 hp;  // of the first own hero afterwards, from 100
    };
    // Equal weight counts as the stronger side: one hero against two magic heroes still loses 30
    // of 100. The weaker side loses 10.
    const Case cases[] = {
        {"a hero against a magic hero", {HERO}, {MAGIC_HERO}, 70},
        {"a magic hero against a hero: the weaker side", {MAGIC_HERO}, {HERO}, 90},
        {"a hero weighs two magic heroes", {HERO}, {MAGIC_HERO, MAGIC_HERO}, 70},
        {"two magic heroes against two heroes", {MAGIC_HERO, MAGIC_HERO}, {HERO, HERO}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit* first = nullptr;
        for (i32 id : c.own) {
            Unit* u = Hero(id, 0, 100);
            if (!first) first = u;
        }
        for (i32 id : c.theirs) Hero(id, 1, 100);
        EXPECT_EQ(Team_At(0)->DamageUnitsByArmyRatio(1), 1);
        EXPECT_EQ(first->GetHP(), c.hp);
        // Without a fresh world the heroes of earlier rows would add to the weights of the next.
        TearDown();
        SetUp();
    }
}

// Each side's list holds twenty heroes at most.
TEST_F(TeamArmy, TwentyHeroesAtMostPayThePenalty) {
    std::vector<Unit*> heroes;
    for (i32 i = 0; i < 21; ++i) heroes.push_back(Hero(HERO, 0, 100));
    Hero(MAGIC_HERO, 1, 100);
    K2Object* listed[25] = {};
    // Starts at -1 to prove that CollectHeroes writes the count itself, besides returning it.
    i32 n = -1;
    EXPECT_EQ(Team_At(0)->CollectHeroes(listed, &n, 20), 20);
    EXPECT_EQ(n, 20);
    EXPECT_EQ(Team_At(0)->DamageUnitsByArmyRatio(1), 1);
    i32 hit = 0;
    for (Unit* h : heroes) hit += h->GetHP() == 70 ? 1 : 0;
    EXPECT_EQ(hit, 20);
    // The penalty reaches the same twenty that CollectHeroes lists, so the one left at 100 is the
    // one missing from the list.
    for (i32 i = 0; i < 20; ++i) EXPECT_EQ(listed[i]->GetHP(), 70) << i;
}

TEST_F(TeamArmy, WithoutHeroesOrAnOtherTeamNothingIsDamaged) {
    Unit* fighter = Make(FIGHTER, 0);
    Unit* hero = Hero(HERO, 1, 100);
    // Heroes are needed on both sides: here team 0 has none of its own, and in the next call team
    // 1 faces none.
    EXPECT_EQ(Team_At(0)->DamageUnitsByArmyRatio(1), 0);
    EXPECT_EQ(Team_At(1)->DamageUnitsByArmyRatio(0), 0);
    EXPECT_EQ(Team_At(1)->DamageUnitsByArmyRatio(9), 0);
    EXPECT_EQ(Team_At(1)->DamageUnitsByArmyRatio(-1), 0);
    EXPECT_EQ(fighter->GetHP(), 120);
    EXPECT_EQ(hero->GetHP(), 100);
}

TEST_F(TeamArmy, CommandTwoThousandSixPenalisesTheRefusingMachinesTeam) {
    static std::vector<i32> passed;
    passed.clear();
    Machine_Hooks = {};
    Machine_Hooks.runGameCommand = [](i32, const Cmd* c) { passed.push_back(c->code); };
    Install_Team_Hooks();
    Unit* refuser = Hero(HERO, 1, 100);
    Unit* challenger = Hero(HERO, 0, 100);
    Cmd c{};
    c.code = 2006;
    c.unit = 0;  // the machine to inform
    // With 3 in param1 the refuser keeps its 100 points, yet the command is still passed on.
    c.param1 = 3;
    Machine_Hooks.runGameCommand(1, &c);
    EXPECT_EQ(refuser->GetHP(), 100);
    c.param1 = 0;
    // Machine 1's team pays and param1 names the opponent. One hero a side is equal weight, hence
    // 100 down to 70.
    Machine_Hooks.runGameCommand(1, &c);
    EXPECT_EQ(refuser->GetHP(), 70);
    EXPECT_EQ(challenger->GetHP(), 100);
    // The duel code after the teams still answers both.
    EXPECT_EQ(passed, (std::vector<i32>{2006, 2006}));
    Machine_Hooks = {};
}

TEST_F(TeamArmy, TheDuelLoserGivesUnitsUntilTheirRunningCostsPassAThousand) {
    // Fighters cost 300: the stop sum is 300, 900, then 1800.
    Make(CENTRE, 1);
    Hero(HERO, 1, 100);
    // The running costs are 300, 600 and 900, whose sum 1800 is the first above 1000. So three of
    // the five fighters go, and the winner's one becomes four.
    for (i32 i = 0; i < 5; ++i) Make(FIGHTER, 1);
    Make(FIGHTER, 0);
    Team_At(1)->SurrenderUnits(Pack_XY(600, 200), 0, 0);
    const auto n = Census();
    // The lookup with at() throws if a kind is absent, so a missing entry fails the test instead
    // of reading as zero.
    EXPECT_EQ((n.at({0, FIGHTER})), 4);
    EXPECT_EQ((n.at({1, FIGHTER})), 2);
    EXPECT_EQ((n.at({1, HERO})), 1);
    EXPECT_EQ((n.at({1, CENTRE})), 1);
    EXPECT_EQ(Team_At(1)->count, 4);
    EXPECT_EQ(Team_At(0)->count, 4);
    // The loser keeps its hero: it is not defeated.
    EXPECT_EQ(Team_At(1)->finished, 0);
    // The new units stand near the duel.
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->GetTeam() != 0 || o->InstanceIndex() == 0) continue;
        i16 p[3];
        o->GetPosition(p);
        // Units further down than 400 are passed over; the rest must lie within 200 of the duel
        // point on both axes.
        if (p[1] > 400) continue;
        EXPECT_LE(std::abs(p[0] - 600), 200);
        EXPECT_LE(std::abs(p[1] - 200), 200);
    }
}

TEST_F(TeamArmy, TheDuelLoserGivesFiftyUnitsAtMost) {
    Hero(HERO, 1, 100);
    // More than the limit, to show that the number of units ends the surrender here and not their
    // cost: 55 less 50 leaves 5.
    for (i32 i = 0; i < 55; ++i) Make(FREE, 1);
    Team_At(1)->SurrenderUnits(Pack_XY(600, 1400), 0, 0);
    const auto n = Census();
    EXPECT_EQ((n.at({0, FREE})), 50);
    EXPECT_EQ((n.at({1, FREE})), 5);
}

}  // namespace
