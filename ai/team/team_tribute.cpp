#include "ai/team/team_tribute.h"

#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "control/select/issue_commands.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "units/unit/unit_hooks.h"

TributeChoice Tribute_Choice{};

namespace {

constexpr i32 KIND_KI = 1;
constexpr i32 KIND_ORE = 2;
constexpr i32 KIND_FOOD = 3;
constexpr i32 TEXT_TRIBUTE_FROM = 4914;
constexpr i32 TEXT_TRIBUTE_KI = 4915;
constexpr i32 TEXT_TRIBUTE_ORE = 4916;
constexpr i32 TEXT_TRIBUTE_TO = 4917;

i32 Cut(i32 amount, i32 held) {
    return amount < 0 ? 0 : amount > held ? (held < 0 ? 0 : held) : amount;
}

// The receiver reads who gave what, the giver to whom; food moves unseen.
void Show_Tribute_Line(const TeamRecord* giver, const TeamRecord* receiver, i32 ki, i32 ore) {
    if (ki == 0 && ore == 0) return;
    const TeamRecord* other = nullptr;
    i32 verb = 0;
    if (Team_IsLocal(receiver->Number())) {
        other = giver;
        verb = TEXT_TRIBUTE_FROM;
    } else if (Team_IsLocal(giver->Number())) {
        other = receiver;
        verb = TEXT_TRIBUTE_TO;
    } else {
        return;
    }
    Team_ShowLine("%s %s : %s %d, %s %d.", other->playerName, Team_MessageText(verb),
                  Team_MessageText(TEXT_TRIBUTE_KI), static_cast<int>(ki),
                  Team_MessageText(TEXT_TRIBUTE_ORE), static_cast<int>(ore));
}

}  // namespace

i32 Issue_Tribute() {
    GameInfoManager* gim = GetGameInfoManager();
    auto* local = gim ? static_cast<TeamRecord*>(gim->localTeam) : nullptr;
    if (!local) return 1;
    Cmd c{};
    c.delivery = 0;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = CMD_TRIBUTE;
    c.team = static_cast<u8>(local->Number());
    c.unit = Tribute_Choice.team;
    c.param1 = Cut(Tribute_Choice.ki, local->GetKi());
    c.param2 = Cut(Tribute_Choice.ore, local->GetOre());
    c.param3 = Cut(Tribute_Choice.food, local->GetFood());
    IssuePlayerCommand(&c, 1);
    return 1;
}

// The giver may have spent since the command was issued, and a peer may send
// any amount: each is cut again to what the giver holds now, so nobody goes
// below 0 and nothing is made from nothing.
void Team_RunTribute(const Cmd* cmd) {
    TeamRecord* giver = Team_At(cmd->team);
    const TeamRecord* receiver = Team_At(cmd->unit);
    if (!giver || !receiver) return;
    const i32 amounts[3][2] = {{KIND_KI, Cut(cmd->param1, giver->GetKi())},
                               {KIND_ORE, Cut(cmd->param2, giver->GetOre())},
                               {KIND_FOOD, Cut(cmd->param3, giver->GetFood())}};
    for (const auto& [kind, amount] : amounts) {
        Team_AddResourceByKind(cmd->team, kind, -amount);
        Team_AddResourceByKind(cmd->unit, kind, amount);
    }
    Show_Tribute_Line(giver, receiver, amounts[0][1], amounts[1][1]);
}
