// The computer players' start: their hooks, first build orders, the
// one-on-one flag and the distant-expansion budget when a battle is built,
// and their first orders when a new battle begins.
#include "ai/buildai/build_ai.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/ai_values.h"
#include "ai/teamai/team_ai.h"
#include "ai/teamai/team_ai_orders.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"

namespace {

// Games on the map's own settings: mission triggers, no planners at start.
constexpr i32 SCENARIO_SUB_TYPE = 1;
constexpr i32 BUDGET_DRAW = 10;

bool Scenario_Game() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->subType == SCENARIO_SUB_TYPE;
}

// How many distant expansions the computer teams may complete in the
// battle, drawn once; without a computer team there is nothing to draw.
i32 Draw_Distant_Budget(i32 computers) {
    if (computers == 0) return 0;
    const i32 r = GameRandom() % BUDGET_DRAW;
    if (computers == 1) return r <= 5 ? 1 : 0;
    if (computers == 2) return r <= 1 ? 0 : r <= 3 ? 2 : 1;
    if (r <= 1) return 0;
    if (r == 2) return computers;
    return 1 + GameRandom() % (computers - 2);
}

// The worker walks to the nearest KI site, whatever is left in it.
void Send_To_Ki_Site(TeamRecord* team, K2Object* worker) {
    K2Object* site = TeamRecord::FindNearestKiSite(worker, 0);
    if (!site) return;
    i16 at[3];
    site->GetPosition(at);
    Cmd move = TeamAI_Order(TEAM_AI_ORDER_MOVE, team->teamNumber, worker);
    move.x = at[0];
    move.y = at[1];
    move.z = at[2];
    worker->SetCmd(&move);
}

}  // namespace

TeamAIHooks TeamAI_Hooks;

i32 TeamAI_IsComputerTeam(const TeamRecord* team) {
    return team && team->isComputer == 1 && team->tribe != TEAM_KIND_NEUTRAL ? 1 : 0;
}

void AI_Init() {
    BuildAI_Init();
    TeamAI_Init();
    if (Scenario_Game() && TeamAI_Hooks.triggersRegister) TeamAI_Hooks.triggersRegister();
    i32 computers = 0;
    i32 humans = 0;
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* team = Team_At(i);
        if (!team || team->tribe == TEAM_KIND_NEUTRAL) continue;
        if (team->isComputer != 1) {
            ++humans;
            continue;
        }
        ++computers;
        team->RequestBuildOrder(0);
    }
    AI_OneOnOne = computers == 1 && humans == 1 ? 1 : 0;
    AI_DistantExpansionBudget = 0;
    AI_DistantExpansionBudget = Draw_Distant_Budget(computers);
}

void AI_StartNewGame() {
    const bool scenario = Scenario_Game();
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* team = Team_At(i);
        if (!TeamAI_IsComputerTeam(team)) continue;
        if (!scenario) team->plannerEnabled = 1;
        team->needsTransports = TeamAI_NeedsTransport(team, nullptr);
        Walk_Run(team, NULL_IN_RUN, [&](UnitNode* n) {
            if (TeamAI_IsWorker(n->unit)) Send_To_Ki_Site(team, n->unit);
            return false;
        });
    }
}

void AI_Reset() {
    AI_DistantExpansionBudget = 0;
    AI_OneOnOne = 0;
}

i32 AI_IsOneOnOne() {
    return AI_OneOnOne;
}
