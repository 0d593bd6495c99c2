// Alliance commands: toggling skips bound alliances in both directions, a
// merge binds the joining team into the actor's alliance and its allies',
// releasing the teams it had bound; the local player's merge request is
// refused with the right message or issued; every machine, whatever its
// local team, ends with the same alliances.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ai/team/team_alliance.h"
#include "ai/team/team_install.h"
#include "core/object/cmd.h"
#include "core/shell/game_state.h"
#include "netgame/machine/machine_hooks.h"
#include "tests/ai/team_fixture.h"
#include "units/unit/unit_hooks.h"
#include "world/fog/fog_hooks.h"
#include "world/world_hooks.h"

using namespace team_test;

namespace {

// Builds small matches of human teams, feeds them alliance commands and compares flags, messages
// and issued commands with literal expectations. Players creates the teams, Run hands one command
// to Team_RunAllianceCommand as if it came from a given machine, and Flags turns a team's record
// into a string. The hooks set in SetUp write to Lines and Issued, which the tests share, so SetUp
// empties both and a test clears Lines again before a step whose messages it measures.
std::vector<std::string> Lines;
std::vector<Cmd> Issued;

// Team i's ally and bound flags towards teams 0..3, as "AB" digits.
std::string Flags(i32 i) {
    // The digits come in pairs, so "1011" at the start means allied with 0 but not bound, then
    // allied with 1 and bound. The bound digit sits on the record of the team whose alliance was
    // joined: after team 3 binds into 0's, Flags(0) ends in 11 while Flags(3) starts with 10.
    std::string s;
    const TeamRecord* t = Team_At(i);
    for (i32 j = 0; j < 4; ++j)
        s += std::to_string(t->allies[j]) + std::to_string(t->boundAllies[j]);
    return s;
}

class AllianceCommands : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        Lines.clear();
        Issued.clear();
        GameLoopState = LOOP_NEW_GAME;
        Hook();
    }
    static void Hook() {
        Team_Hooks.messageText = [](i32 id) -> const char* {
            // The map is static because the caller gets a bare pointer: the string must outlive
            // the call, and map nodes do not move when further ids are added.
            static std::map<i32, std::string> texts;
            return texts.try_emplace(id, "T" + std::to_string(id)).first->second.c_str();
        };
        Team_Hooks.showMessage = [](const char* line) { Lines.emplace_back(line); };
        Team_Hooks.issuePlayerCommand = [](Cmd* c, i32 n) {
            Issued.insert(Issued.end(), c, c + n);
            return 1;
        };
    }
    // Human players in the given alliance groups; team `local` is the local one.
    static void Players(const std::vector<i32>& groups, i32 local = 0) {
        // The slots are gathered before the first is registered, because registering takes an
        // address and a growing vector could move its elements.
        std::vector<MakeTeamInfo> slots;
        i32 i = 0;
        for (i32 g : groups) slots.push_back(Slot(i % 3, 0, g, i == local ? 1 : 0)), ++i;
        for (const MakeTeamInfo& s : slots) RegisterTeamSlot(&s);
        // Registered last, the neutral team takes the index after the players: with {1, 2, 3} it
        // is team 3.
        RegisterNeutralTeamSlot();
        // A failed ASSERT only leaves Players; the calling test still runs on.
        ASSERT_EQ(CreateTeams(), 1);
        for (i32 t = 0; t < i; ++t) std::snprintf(Team_At(t)->playerName, TEAM_NAME_SIZE, "P%d", t);
    }
    // The machine goes in twice, as the argument and in the team field. A result of 1 means that
    // the code was recognised, not that a flag changed: a merge naming no team passes here too.
    static void Run(i32 machine, i32 code, i32 actor, i32 arg1) {
        Cmd c{};
        c.code = code;
        c.team = static_cast<u8>(machine);
        c.unit = actor;
        c.param1 = arg1;
        EXPECT_EQ(Team_RunAllianceCommand(machine, &c), 1);
    }
};

TEST_F(AllianceCommands, ChangeTogglesEachTeamOfTheMaskButNeverABoundAlliance) {
    Players({1, 2, 3, 4});
    // Bits 1 and 2 toggle teams 1 and 2; bit 20 names no team and has no effect.
    Run(0, 5016, 0, 0b110 | 1 << 20);
    EXPECT_EQ(Flags(0), "10101000");
    EXPECT_EQ(Flags(1), "00100000") << "a one-sided flag";
    Run(0, 5016, 0, 0b111);
    EXPECT_EQ(Flags(0), "10000000") << "the own flag stays, the others toggle back";

    Team_At(3)->BindAlliance(0);
    ASSERT_EQ(Flags(0), "10000011");
    // Both ends of the binding try to toggle it away, the host through bit 3 and the bound team
    // through bit 0.
    Run(0, 5016, 0, 1 << 3);
    Run(3, 5016, 0, 1 << 0);
    EXPECT_EQ(Flags(0), "10000011");
    EXPECT_EQ(Flags(3), "10000010");

    Cmd other{};
    other.code = 2006;
    EXPECT_EQ(Team_RunAllianceCommand(0, &other), 0);
}

TEST_F(AllianceCommands, TheListsMachineNamesTheIssuerAndTheLastPairEndsTheGame) {
    Players({1, 2});
    Cmd c{};
    c.code = 5016;
    c.team = 0;  // a forged issuer field
    c.param1 = 1 << 0;
    // The first argument decides who acts: machine 1 sets its own flag towards 0 although the
    // command says team 0.
    ASSERT_EQ(Team_RunAllianceCommand(1, &c), 1);
    EXPECT_EQ(Team_At(1)->IsAllyOf(0), 1);
    EXPECT_EQ(Team_At(0)->IsAllyOf(1), 0);
    EXPECT_EQ(GameLoopState, LOOP_NEW_GAME);
    Run(0, 5016, 0, 1 << 1);
    EXPECT_EQ(GameLoopState, LOOP_NO_ENEMY);
}

TEST_F(AllianceCommands, MergeBindsIntoTheActorsAllianceAndReleasesTheJoinersOwn) {
    // 0 and 1 allied; 2 and 3 allied.
    Players({1, 1, 2, 2});
    // For a merge the acting team comes from the unit field, not from the machine: machine 1
    // issues it, yet 3 is bound into 2's alliance.
    Run(1, 5025, 2, 3);
    EXPECT_EQ(Flags(2), "00001011") << "3 bound into 2's alliance";
    EXPECT_EQ(Flags(3), "00001010");
    EXPECT_EQ(Team_At(3)->IsBoundByAlliance(), 1);
    EXPECT_EQ(Team_At(2)->CountBoundAllies(), 1);
    Lines.clear();

    // Team 1 gets the bound flag for 2 as well, being 0's ally. Team 2 loses its alliance with 3
    // in both directions, not just the binding.
    Run(2, 5025, 0, 2);
    EXPECT_EQ(Flags(0), "10101100");
    EXPECT_EQ(Flags(1), "10101100");
    EXPECT_EQ(Flags(2), "10101000");
    EXPECT_EQ(Flags(3), "00000010") << "2's binding of 3 is over";
    EXPECT_EQ(Team_At(3)->IsBoundByAlliance(), 0);
    EXPECT_EQ(Team_At(2)->IsBoundByAlliance(), 1);
    EXPECT_EQ(Team_At(0)->CountBoundAllies(), 1);
    EXPECT_EQ(Team_At(2)->CountBoundAllies(), 0);
    EXPECT_EQ(Lines, std::vector<std::string>{"P2 T4930"}) << "only the local team 0 is told";
}

TEST_F(AllianceCommands, BindingTellsTheLocalTeamAndRefusesTwiceOrNoTeam) {
    Players({1, 2, 3}, 2);
    TeamRecord* local = Team_At(2);
    local->BindAlliance(0);
    EXPECT_EQ(Lines, std::vector<std::string>{"T4931 P0 T4932"});
    local->BindAlliance(0);
    EXPECT_EQ(Lines.back(), "T4924");
    local->BindAlliance(5);
    local->BindAlliance(-1);
    local->BindAlliance(9);
    EXPECT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Flags(2), "10001010") << "team 3 is the neutral team";

    Team_At(1)->BindAlliance(2);
    Lines.clear();
    // Being bound into 0's alliance does not stop 2 from binding into 1's; the refusal above was
    // for binding into the same alliance twice.
    Team_At(2)->BindAlliance(1);
    EXPECT_EQ(Lines, (std::vector<std::string>{"T4931 P1 T4932"}));
    EXPECT_EQ(Flags(2), "10101010") << "2 stays bound into 0's alliance";
    EXPECT_EQ(Team_At(2)->CountBoundAllies(), 0) << "the binding of 1 into 2 is released";

    // An actor or a joiner that names no team leaves the flags as they were.
    Run(0, 5025, 7, 1);
    Run(0, 5025, 1, 9);
    EXPECT_EQ(Flags(1), "00101110");
}

TEST_F(AllianceCommands, BreakingTheLocalTeamsBindingTellsIt) {
    Players({1, 2}, 1);
    Team_At(1)->BindAlliance(0);
    Lines.clear();
    // Breaking clears the ally flags on both sides along with the bound flag, so the two teams are
    // enemies again.
    Team_At(1)->BreakBinding(0);
    EXPECT_EQ(Lines, std::vector<std::string>{"T4923!"});
    EXPECT_EQ(Flags(0), "10001000") << "team 2 is the neutral team";
    EXPECT_EQ(Flags(1), "00101000");
}

struct MergeCase {
    const char* name;
    std::vector<i32> groups;  // team 0 is local
    i32 a, b;
    i32 bindFirst;     // team bound into 3's alliance first, -1 none
    // An empty string stands for a refusal without a message.
    const char* line;  // nullptr: the command is issued
};

TEST_F(AllianceCommands, MergeRequestIsRefusedOrIssued) {
    // Unlike BindAlliance, a request is refused when b is bound into some other alliance, as the
    // first row shows. T4926 answers merges that would leave no enemy, but also {1, 2, 2}, where
    // b's ally would remain; with a friend at the actor's side, as in {1, 1, 2, 2}, the command
    // goes out.
    const MergeCase cases[] = {
        {"b already bound", {1, 2, 3, 4}, 0, 2, 2, "T4924"},
        {"already allied", {1, 1, 2, 3}, 1, 0, -1, "P1 T4925"},
        {"one enemy left", {1, 2}, 0, 1, -1, "T4926"},
        {"enemies allied, nobody beside", {1, 2, 2}, 0, 1, -1, "T4926"},
        {"two enemies", {1, 2, 3}, 1, 2, -1, nullptr},
        {"allied enemies and a friend", {1, 1, 2, 2}, 0, 2, -1, nullptr},
        {"a names no team", {1, 2, 3}, 6, 1, -1, ""},
        {"b names no team", {1, 2, 3}, 1, 12, -1, ""},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt by hand so that teams, bindings and Issued from one row do not
        // reach the next.
        TearDown();
        SetUp();
        Players(c.groups);
        if (c.bindFirst >= 0) Team_At(c.bindFirst)->BindAlliance(3);
        // Cleared after the preparatory binding, so that only the request's own message is
        // compared.
        Lines.clear();
        Issue_Alliance_Merge(c.a, c.b);
        if (!c.line) {
            EXPECT_TRUE(Lines.empty());
            ASSERT_EQ(Issued.size(), 1u);
            EXPECT_EQ(Issued[0].code, 5025);
            EXPECT_EQ(Issued[0].unit, c.a);
            EXPECT_EQ(Issued[0].param1, c.b);
            EXPECT_EQ(Issued[0].team, 0);
            EXPECT_EQ(Issued[0].executeTick, Net_Get_Execute_Frame());
        } else {
            EXPECT_TRUE(Issued.empty());
            EXPECT_EQ(Lines,
                      *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        }
    }
}

TEST_F(AllianceCommands, RequestsRunTheMergeOnlyOnTheIssuersMachine) {
    Players({1, 2, 3}, 1);
    // Team 1 is local, so a request from machine 0 issues nothing here, though it still counts as
    // handled.
    Run(0, 5023, 1, 2);
    EXPECT_TRUE(Issued.empty());
    // The same teams, requested by the local machine, lead to a 5025 command carrying the local
    // team.
    Run(1, 5024, 1, 2);
    ASSERT_EQ(Issued.size(), 1u);
    EXPECT_EQ(Issued[0].code, 5025);
    EXPECT_EQ(Issued[0].team, 1);

    Issue_Alliance_Change(0b101);
    ASSERT_EQ(Issued.size(), 2u);
    EXPECT_EQ(Issued[1].code, 5016);
    EXPECT_EQ(Issued[1].unit, 0);
    EXPECT_EQ(Issued[1].param1, 0b101);
    EXPECT_EQ(Issued[1].team, 1);
}

TEST_F(AllianceCommands, EveryMachineEndsWithTheSameAlliances) {
    std::string seen[2];
    i32 state[2] = {};
    for (i32 local = 0; local < 2; ++local) {
        TearDown();
        SetUp();
        Players({1, 2, 3, 4}, local);
        Run(0, 5016, 0, 0b1110);
        Run(1, 5016, 0, 0b0001);
        // Team 2 is bound into 3's alliance first; when 1 then joins 0's, it is also bound into
        // 3's, because 0 had allied itself with 3. That gives team 3 its two 11 pairs.
        Run(2, 5025, 3, 2);
        Run(3, 5025, 0, 1);
        // Bit 0 meets a binding and is skipped, while bit 2 switches on the flag towards team 2.
        Run(1, 5016, 0, 0b0101);
        Run(2, 5016, 0, 0b1011);
        // Five rows, since the neutral team is number 4 here; Flags itself shows only the columns
        // 0 to 3.
        for (i32 t = 0; t < 5; ++t) seen[local] += Flags(t) + "|";
        state[local] = GameLoopState;
    }
    EXPECT_EQ(seen[0], "10110010|10101010|10101010|00111110|10101010|");
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(state[1], state[0]);
}

std::vector<i32> Passed;

TEST_F(AllianceCommands, TheExecutorRunsTheAllianceCodesAndPassesOnTheRest) {
    Players({1, 2, 3});
    Passed.clear();
    Machine_Hooks = {};
    // The recorder must be in place before the install, which keeps the hook it finds and passes
    // foreign codes on to it.
    Machine_Hooks.runGameCommand = [](i32, const Cmd* c) { Passed.push_back(c->code); };
    Install_Team_Hooks();
    Install_Team_Hooks();  // installing twice must not loop
    EXPECT_EQ(Fog_Hooks.isHumanOrHumanAlly(0), 1);
    EXPECT_EQ(Fog_Hooks.isHumanOrHumanAlly(7), 0);
    Cmd c{};
    c.code = 5016;
    c.param1 = 1 << 2;
    Machine_Hooks.runNetCommand(1, &c);
    EXPECT_EQ(Team_At(1)->IsAllyOf(2), 1);
    c.code = 5025;
    c.unit = 0;
    c.param1 = 2;
    Machine_Hooks.runGameCommand(0, &c);
    EXPECT_EQ(Team_At(0)->boundAllies[2], 1);
    c.code = 2006;
    Machine_Hooks.runGameCommand(0, &c);
    // The net hook was empty before the install, so this call adds no second 2006 to Passed.
    Machine_Hooks.runNetCommand(0, &c);
    EXPECT_EQ(Passed, std::vector<i32>{2006}) << "nothing was installed before the net hook";
    // The hook tables are global and would otherwise carry the installed functions into later
    // tests.
    Machine_Hooks = {};
    Fog_Hooks = {};
    Unit_Hooks = {};
    World_Hooks = {};
}

struct HumanCase {
    const char* name;
    i32 computer1;
    bool oneAlliesZero;
    i32 expected;
};

TEST_F(AllianceCommands, HumanOrHumanAlly) {
    const HumanCase cases[] = {
        {"a human", 0, false, 1},
        {"a computer alone", 1, false, 0},
        {"a computer allied with a human", 1, true, 1},
    };
    for (const HumanCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const MakeTeamInfo human = Slot(0, 0, 1, 1), other = Slot(1, c.computer1, 2);
        RegisterTeamSlot(&human);
        RegisterTeamSlot(&other);
        RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        // Team 1's own flag towards the human is enough; team 0 does not have to return it.
        if (c.oneAlliesZero) Team_At(1)->SetAlly(0, 0);
        EXPECT_EQ(Team_At(1)->IsHumanOrHumanAlly(), c.expected);
    }
    EXPECT_EQ(Team_At(2)->IsHumanOrHumanAlly(), 1) << "the neutral team is every team's ally";
    // The world of the last row is still standing and its team 1 is a computer, so this removes
    // the last human.
    Team_At(0)->isComputer = 1;
    EXPECT_EQ(Team_At(2)->IsHumanOrHumanAlly(), 0);
}

}  // namespace
