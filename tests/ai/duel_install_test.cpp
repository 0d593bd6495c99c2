// The duel exchange in the machines' hooks: its codes run their local part
// and every code goes on to what was installed before (the teams' refusal
// penalty among them); a challenge for this machine names its challenger.
#include <gtest/gtest.h>

#include <vector>

#include "ai/install/minimap_install.h"
#include "control/duel/hero_duel.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "netgame/machine/machine_hooks.h"
#include "tests/support/stand_in_machine.h"
#include "units/unit/hero_fight.h"

namespace {

// Checks that the duel handlers sit in front of the machine hooks already installed and still pass
// calls on to them. The fixture fills those hooks with recorders, and the test installs the duels
// over them and calls the hooks directly. The recorders are captureless lambdas, so what they see
// goes into these file-level lists, which SetUp empties.
std::vector<i32> g_passed;
std::vector<i32> g_partners;
std::vector<i32> g_shown;

class DuelInstall : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(CreateGameInfoManager(), 1);
        GameInfoManager* info = GetGameInfoManager();
        info->AddMachine(new StandInMachine(0));
        info->localMachine = info->machines[0];
        info->gameType = GAME_NETWORK;
        g_passed.clear();
        g_partners.clear();
        g_shown.clear();
        Machine_Hooks = {};
        Machine_Hooks.runGameCommand = [](i32, const Cmd* c) { g_passed.push_back(c->code); };
        Machine_Hooks.setTransferPartner = [](i32 m) { g_partners.push_back(m); };
        Duel_Hooks.showMessage = [](i32 id) { g_shown.push_back(id); };
        gHeroFightManager.Reset();
    }
    void TearDown() override {
        Machine_Hooks = {};
        Duel_Hooks = {};
        gHeroFightManager.Reset();
        DeleteGameInfoManager();
    }
};

TEST_F(DuelInstall, DuelCodesRunHereAndGoOnInstallingTwiceChainsOnce) {
    Install_Hero_Duels();
    // A second install must not chain the handlers to themselves; the exact lists below would show
    // a repeated call.
    Install_Hero_Duels();
    // Puts a request in place for unit 0, so that the refusal has something to clear.
    gHeroFightManager.request[0] = 1;
    Cmd refusal{};
    refusal.code = CMD_DUEL_REFUSE;
    refusal.unit = 0;
    refusal.param2 = DUEL_REFUSED;
    Machine_Hooks.runGameCommand(1, &refusal);
    Cmd other{};
    // An unrelated code: it reaches the recorder but shows no message.
    other.code = 3008;
    Machine_Hooks.runGameCommand(1, &other);
    EXPECT_EQ(g_shown, std::vector<i32>{MSG_DUEL_REFUSED});
    EXPECT_EQ(HeroDuel_Pending(), 0);
    EXPECT_EQ(g_passed, (std::vector<i32>{CMD_DUEL_REFUSE, 3008}));
    // The partner is both stored as the requesting hero and handed on.
    Machine_Hooks.setTransferPartner(17);
    EXPECT_EQ(Duel_Request_Hero, 17);
    EXPECT_EQ(g_partners, std::vector<i32>{17});
}

}  // namespace
