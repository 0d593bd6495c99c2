// The hero duel exchange of a network game between three players: refused
// challenges, the request sent, the automatic refusal of a busy player,
// crossed challenges, the acceptance and the reactions to its answers.
#include "control/duel/hero_duel.h"

#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "core/object/cmd.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "tests/control/select_fixture.h"
#include "units/unit/hero_fight.h"

namespace select_test {
namespace {

// Drives the duel code's entry points directly and checks what they queue and show.
// RequestHeroDuel stands for the local player's challenge, OnHeroDuelRequest for an arriving one,
// and HeroDuel_RunCommand for a duel command being executed. Hooks installed by the fixture unpack
// each queued command list into g_issued and record message ids in g_messages, so nothing needs a
// real network or screen. One process plays several machines by swapping the local team and
// machine, while the request state lives in the single global gHeroFightManager.
std::vector<Cmd> g_issued;
// The hook lambdas capture nothing, so what they record has to live outside the fixture.
std::vector<i32> g_messages;

class HeroDuels : public SelectEnv {
  protected:
    void SetUp() override {
        SelectEnv::SetUp();
        GameInfoManager* info = GetGameInfoManager();
        info->AddTeam(new StandInTeam(2, 0));
        info->AddMachine(new StandInMachine(2));
        info->gameType = GAME_NETWORK;
        GameTick = 40;
        g_issued.clear();
        g_messages.clear();
        // The manager is global: a request left pending by one test would block the first
        // challenge of the next.
        gHeroFightManager.Reset();
        NextPanelId = NO_PANEL;
        // The list is unpacked into single commands so that tests can compare fields instead of
        // bytes. A list that CmdList2Cmd rejects adds nothing.
        Net_Command_Hooks.queueNetCommand = [](i32, const u8* list) {
            Cmd cmds[CMD_UNPACK_ROOM] = {};
            i32 n = 0;
            if (CmdList2Cmd(cmds, list, CMD_LIST_ROOM, &n))
                for (i32 i = 0; i < n; ++i) g_issued.push_back(cmds[i]);
        };
        // Answering 1 reports a successful send; a failed send would keep the commands out of the
        // queue.
        Net_Command_Hooks.sendCommandLists = [](const u8*, i32) { return 1; };
        Duel_Hooks.showMessage = [](i32 id) { g_messages.push_back(id); };
        // A team has a hero only while its unit's hero field is non-zero, so a test takes a hero
        // away by clearing that field.
        Duel_Hooks.findTeamHero = [](i32 team) -> K2Object* {
            return team >= 0 && team < 3 && Heroes[team] && Heroes[team]->hero ? Heroes[team]
                                                                               : nullptr;
        };
        for (i32 t = 0; t < 3; ++t) {
            Heroes[t] = Add(1001, 100 + 80 * t, 100, t);
            Heroes[t]->hero = 1;
        }
    }
    void TearDown() override {
        Net_Command_Hooks = {};
        Duel_Hooks = {};
        // The array is static and outlives each test, so its pointers are cleared along with the
        // units' environment.
        for (Piece*& h : Heroes) h = nullptr;
        gHeroFightManager.Reset();
        NextPanelId = NO_PANEL;
        GameTick = 0;
        SelectEnv::TearDown();
    }
    // This process plays machine m: its team, its machine and its own
    // request bytes.
    static void Be_Machine(i32 m) {
        // Only these two pointers change. The request bytes stay in gHeroFightManager, so a caller
        // switching machines must save and restore them itself.
        GameInfoManager* info = GetGameInfoManager();
        info->localTeam = info->teams[m];
        info->localMachine = info->machines[m];
    }
    static i32 Hero(i32 t) { return Heroes[t]->InstanceIndex(); }
    // Builds a command as if it had arrived. For an acceptance or refusal the actor is the machine
    // addressed; for a start it is a hero's instance index.
    static Cmd Command(i32 code, i32 actor, i32 p1, i32 p2) {
        Cmd c{};
        c.code = code;
        c.unit = actor;
        c.param1 = p1;
        c.param2 = p2;
        return c;
    }
    static inline Piece* Heroes[3] = {};
};

TEST_F(HeroDuels, AnAlliedChallengeEitherWayShows28090AndSendsNothing) {
    for (i32 way = 0; way < 2; ++way) {
        g_messages.clear();
        // Way 0 lets only team 1 count team 0 as an ally, way 1 only the reverse: one side is
        // enough to refuse.
        Team_(1)->allied[0] = way == 0;
        Team_(0)->allied[1] = way == 1;
        RequestHeroDuel(1, Hero(0));
        EXPECT_EQ(g_messages, std::vector<i32>{MSG_DUEL_ALLIES}) << way;
        EXPECT_TRUE(g_issued.empty()) << way;
        // Nothing may stay pending, or the second way would meet the pending check instead of the
        // alliance check.
        EXPECT_EQ(HeroDuel_Pending(), 0) << way;
    }
}

TEST_F(HeroDuels, OutsideANetworkGameOrWithADeadOwnHeroNothingHappens) {
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    RequestHeroDuel(1, Hero(0));
    GetGameInfoManager()->gameType = GAME_NETWORK;
    // No unit has this index, which stands for an own hero that is gone.
    RequestHeroDuel(1, 9999);
    EXPECT_TRUE(g_issued.empty());
    EXPECT_TRUE(g_messages.empty());
}

// The refusal comes back to this machine alone, without a penalty, and
// shows 28045 when it runs.
TEST_F(HeroDuels, APlayerWithoutALivingHeroRefusesLocallyWithoutPenalty) {
    Heroes[1]->hero = 0;
    RequestHeroDuel(1, Hero(0));
    ASSERT_EQ(g_issued.size(), 1u);
    const Cmd& c = g_issued[0];
    EXPECT_EQ(c.code, CMD_DUEL_REFUSE);
    // Unit 0 is the challenger's own machine, so the refusal is addressed back to the sender.
    EXPECT_EQ(c.unit, 0);
    EXPECT_EQ(c.param1, DUEL_NO_PENALTY);
    EXPECT_EQ(c.param2, DUEL_REFUSED);
    EXPECT_EQ(HeroDuel_Pending(), 0);
    HeroDuel_RunCommand(c);
    EXPECT_EQ(g_messages, std::vector<i32>{MSG_DUEL_REFUSED});
}

TEST_F(HeroDuels, AChallengeGoesToTheChallengedMachineAndAPendingOneBlocksTheNext) {
    RequestHeroDuel(1, Hero(0));
    ASSERT_EQ(g_issued.size(), 1u);
    EXPECT_EQ(g_issued[0].code, CMD_DUEL_REQUEST);
    EXPECT_EQ(g_issued[0].unit, 1);
    EXPECT_EQ(g_issued[0].param1, Hero(0));
    EXPECT_EQ(g_issued[0].team, 0);
    EXPECT_EQ(HeroDuel_Pending(), 1);
    EXPECT_EQ(HeroDuel_Target(), 1);
    // The second challenge is turned down locally: no new command is queued and the target stays
    // team 1.
    RequestHeroDuel(2, Hero(0));
    EXPECT_EQ(g_issued.size(), 1u);
    EXPECT_EQ(g_messages, std::vector<i32>{MSG_DUEL_PENDING});
    EXPECT_EQ(HeroDuel_Target(), 1);
}

TEST_F(HeroDuels, AThirdPlayersChallengeWhileOneIsPendingIsRefusedAsBusy) {
    RequestHeroDuel(1, Hero(0));
    // Drops this side's own request so that only the answer to the third player is counted.
    g_issued.clear();
    // OnHeroDuelRequest takes no argument; it reads the challenger's hero from this global. Hero 2
    // belongs to a team other than the pending target, 1, hence the busy refusal.
    Duel_Request_Hero = Hero(2);
    OnHeroDuelRequest();
    ASSERT_EQ(g_issued.size(), 1u);
    EXPECT_EQ(g_issued[0].code, CMD_DUEL_REFUSE);
    EXPECT_EQ(g_issued[0].unit, 2);
    EXPECT_EQ(g_issued[0].param1, 0);  // the penalty falls on this side
    EXPECT_EQ(g_issued[0].param2, DUEL_REFUSED_BUSY);
    EXPECT_EQ(NextPanelId, NO_PANEL);
    EXPECT_EQ(HeroDuel_Pending(), 1);
}

// Each machine's incoming request comes from the very team its own went
// to: both open the answer screen.
TEST_F(HeroDuels, CrossedChallengesOpenBothAnswerScreens) {
    u8 bytes[2][2] = {};
    for (i32 m = 0; m < 2; ++m) {
        Be_Machine(m);
        // Both machines share one manager here, so machine 0's pending request must be wiped
        // before machine 1 can send its own.
        gHeroFightManager.request[0] = gHeroFightManager.request[1] = 0;
        RequestHeroDuel(1 - m, Hero(m));
        bytes[m][0] = gHeroFightManager.request[0];
        bytes[m][1] = gHeroFightManager.request[1];
    }
    for (i32 m = 0; m < 2; ++m) {
        Be_Machine(m);
        gHeroFightManager.request[0] = bytes[m][0];
        gHeroFightManager.request[1] = bytes[m][1];
        // Reset for each machine, or the second pass could succeed on the panel left by the first.
        NextPanelId = NO_PANEL;
        Duel_Request_Hero = Hero(1 - m);
        OnHeroDuelRequest();
        EXPECT_EQ(NextPanelId, PANEL_DUEL_ANSWER) << m;
    }
    EXPECT_EQ(g_issued.size(), 2u);  // the two requests, no refusal
}

TEST_F(HeroDuels, AnAcceptanceForThisMachineStartsTheDuelForAll) {
    HeroDuel_RunCommand(Command(CMD_DUEL_ACCEPT, 1, Hero(0), Hero(1)));
    EXPECT_TRUE(g_issued.empty());  // it named another machine
    // Unit 0 matches the local machine. The start command then carries the challenger's hero as
    // its unit and the other hero as param2.
    HeroDuel_RunCommand(Command(CMD_DUEL_ACCEPT, 0, Hero(0), Hero(1)));
    EXPECT_EQ(g_messages, std::vector<i32>{MSG_DUEL_ACCEPTED});
    ASSERT_EQ(g_issued.size(), 1u);
    EXPECT_EQ(g_issued[0].code, CMD_DUEL_START);
    EXPECT_EQ(g_issued[0].unit, Hero(0));
    EXPECT_EQ(g_issued[0].param2, Hero(1));
}

TEST_F(HeroDuels, AStartWithAGoneHeroShows28046AndARefusedRegistration28047) {
    // A non-zero first byte marks a request as pending, without sending one.
    gHeroFightManager.request[0] = 1;
    HeroDuel_RunCommand(Command(CMD_DUEL_START, Hero(0), 0, 9999));
    // Two heroes of one team: the manager refuses.
    Piece* second = Add(1001, 400, 100, 0);
    second->hero = 1;
    HeroDuel_RunCommand(Command(CMD_DUEL_START, Hero(0), 0, second->InstanceIndex()));
    EXPECT_EQ(g_messages, (std::vector<i32>{MSG_DUEL_HERO_GONE, MSG_DUEL_NO_SLOT}));
    EXPECT_EQ(HeroDuel_Pending(), 0);  // a local hero's start ends the wait
}

TEST_F(HeroDuels, ARefusalForThisMachineShowsItsReasonAndEndsTheWait) {
    struct Case {
        i32 reason;
        std::vector<i32> shown;
    };
    // Reason 7 is neither known value: it shows no message but must still end the wait.
    const Case cases[] = {
        {DUEL_REFUSED_BUSY, {MSG_DUEL_BUSY}}, {DUEL_REFUSED, {MSG_DUEL_REFUSED}}, {7, {}}};
    for (const Case& c : cases) {
        g_messages.clear();
        // Set again for each case, because the refusal at the end of the previous one cleared it.
        gHeroFightManager.request[0] = 1;
        HeroDuel_RunCommand(Command(CMD_DUEL_REFUSE, 2, 0, c.reason));
        EXPECT_TRUE(g_messages.empty()) << "another machine's";
        EXPECT_EQ(HeroDuel_Pending(), 1);
        HeroDuel_RunCommand(Command(CMD_DUEL_REFUSE, 0, 0, c.reason));
        EXPECT_EQ(g_messages, c.shown) << c.reason;
        EXPECT_EQ(HeroDuel_Pending(), 0) << c.reason;
    }
}

}  // namespace
}  // namespace select_test
