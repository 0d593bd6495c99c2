// Setting and clearing a team's alliance flags. A change towards the local
// team refreshes what the local player sees of this team; a team that ends
// up allied with every team still playing ends the game.
#include "ai/team/team_alliance.h"

#include <cstdarg>
#include <cstdio>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"

namespace {

constexpr i32 STATUS2_HOLDS_CONTROL = 0x8000;

// This team's objects, and every object holding another under control,
// refresh themselves from their team.
void Refresh_Sight(const TeamRecord* team) {
    for (i32 i = 0, seen = 0; i < _gMaxInstances && seen < _InstCount; ++i) {
        K2Object* o = InstTbl[i];
        if (!o) continue;
        ++seen;
        if (o->GetTeam() == team->teamNumber || o->TestEffect(0, STATUS2_HOLDS_CONTROL))
            o->RefreshFromTeam();
    }
}

}  // namespace

i32 Team_IsLocal(i32 n) {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->localTeam && gim->localTeam->Number() == n ? 1 : 0;
}

const char* Team_MessageText(i32 id) {
    const char* text = Team_Hooks.messageText ? Team_Hooks.messageText(id) : nullptr;
    return text ? text : "";
}

void Team_ShowLine(const char* fmt, ...) {
    if (!Team_Hooks.showMessage) return;
    char line[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    Team_Hooks.showMessage(line);
}

void TeamRecord::SetAlly(i32 n, i32 refresh) {
    if (n < 0 || n >= MAX_TEAMS) return;
    allies[n] = 1;
    if (!refresh) return;
    if (tribe != TEAM_KIND_NEUTRAL && Team_IsLocal(n)) Refresh_Sight(this);
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (t && !t->outOfPlay && !t->finished &&
            !(IsAllyOf(t->teamNumber) && t->IsAllyOf(teamNumber)))
            return;
    }
    GameLoopState = LOOP_NO_ENEMY;
}

void TeamRecord::ClearAlly(i32 n) {
    if (n == teamNumber || n < 0 || n >= MAX_TEAMS) return;
    allies[n] = 0;
    if (tribe != TEAM_KIND_NEUTRAL && Team_IsLocal(n)) Refresh_Sight(this);
}
