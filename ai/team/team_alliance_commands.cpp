// The alliance commands as every machine runs them, and the local player's
// requests that issue them.
#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_tribute.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "units/unit/unit_hooks.h"

namespace {

// Alliance changes travel as commands: the Issue functions queue a Cmd, and
// Team_RunAllianceCommand later carries it out through the Execute functions, which edit the
// teams' ally records. A merge takes two rounds. A request command makes the issuer's own machine
// check the merge and queue a second command, and that one does the work. The checks depend on the
// local player, so they belong to the issuing side; the Execute functions test only what every
// machine can test alike.
constexpr i32 CMD_ALLIANCE_CHANGE = 5016;
constexpr i32 CMD_ALLIANCE_REQUEST_1 = 5023;
constexpr i32 CMD_ALLIANCE_REQUEST_2 = 5024;
constexpr i32 CMD_ALLIANCE_MERGE = 5025;

bool Bound_Either_Way(const TeamRecord* a, const TeamRecord* b) {
    return a->boundAllies[b->teamNumber] || b->boundAllies[a->teamNumber];
}

// Does nothing while the hook is empty. In a merge both the unit and param1 fields hold team
// indices, which Team_RunAllianceCommand reads back in the same order.
void Issue(i32 actor, i32 code, i32 arg1) {
    if (!Team_Hooks.issuePlayerCommand) return;
    const GameInfoManager* gim = GetGameInfoManager();
    Cmd c{};
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(gim && gim->localTeam ? gim->localTeam->Number() : 0);
    c.unit = actor;
    c.param1 = arg1;
    Team_Hooks.issuePlayerCommand(&c, 1);
}

// Whether a merge leaves the local player nobody to fight or nobody to
// fight beside: the teams still playing that are not its mutual allies.
bool Merge_Refused(const TeamRecord* local) {
    const TeamRecord* marked[MAX_TEAMS] = {};
    i32 m = 0;
    for (i32 j = 0; j < MAX_TEAMS; ++j) {
        const TeamRecord* t = Team_At(j);
        if (t && !t->finished && !Mutual_Allies(local, t)) marked[m++] = t;
    }
    // With no marked team or just one there is no pair to test, so allied stays true.
    bool allied = true;
    for (i32 i = 0; i < m && allied; ++i)
        for (i32 j = i + 1; j < m; ++j)
            if (!Mutual_Allies(marked[i], marked[j])) allied = false;
    if (allied) {
        // Counted only when the marked teams are all allied with each other. A one-way alliance
        // from the local team is enough here, unlike the mutual test above.
        i32 friends = 0;
        for (i32 k = 0; k < MAX_TEAMS; ++k) {
            const TeamRecord* t = Team_At(k);
            if (t && t != local && t->tribe != TEAM_KIND_NEUTRAL && !t->finished &&
                local->IsAllyOf(k))
                ++friends;
        }
        if (friends == 0) return true;
    }
    // A single marked team refuses the merge however many friends there are. If two marked teams
    // are not mutual allies, the friend count is skipped and m is at least 2, so the merge is
    // allowed.
    return m == 1;
}

}  // namespace

bool Mutual_Allies(const TeamRecord* a, const TeamRecord* b) {
    return a->IsAllyOf(b->teamNumber) && b->IsAllyOf(a->teamNumber);
}

// The mask names the teams to flip, not the wanted state: from issuer 0, mask 6 toggles teams 1
// and 2, and running it again toggles them back. Only the issuer's side changes. A team bound to
// the issuer in either direction is skipped.
void Team_ExecuteAllianceChange(i32 issuer, u32 mask) {
    TeamRecord* self = Team_At(issuer);
    if (!self) return;
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (!t || i == issuer || !(mask & (1u << i)) || Bound_Either_Way(self, t)) continue;
        if (self->IsAllyOf(i))
            self->ClearAlly(i);
        else
            self->SetAlly(i, 1);
    }
}

void Team_ExecuteAllianceMerge(i32 a, i32 b) {
    const TeamRecord* actor = Team_At(a);
    TeamRecord* joiner = Team_At(b);
    if (!actor || !joiner) return;
    // Old ties are dropped in both directions before any binding is made, so this pass cannot
    // touch the new ones. Neutral teams keep their relations in both loops.
    for (i32 j = 0; j < MAX_TEAMS; ++j) {
        TeamRecord* t = Team_At(j);
        if (!t || j == b || t->tribe == TEAM_KIND_NEUTRAL) continue;
        if (joiner->IsAllyOf(j)) joiner->ClearAlly(j);
        if (t->IsAllyOf(b)) t->ClearAlly(b);
    }
    for (i32 k = 0; k < MAX_TEAMS; ++k) {
        const TeamRecord* t = Team_At(k);
        if (t && k != b && t->tribe != TEAM_KIND_NEUTRAL && actor->IsAllyOf(k))
            joiner->BindAlliance(k);
    }
}

// Returns 1 for a code handled here even if the command changed nothing, and 0 for a code that
// belongs elsewhere.
i32 Team_RunAllianceCommand(i32 machine, const Cmd* c) {
    switch (c->code) {
        case CMD_ALLIANCE_CHANGE:
            // The list's machine, not the command's own field, names the issuer.
            Team_ExecuteAllianceChange(machine, static_cast<u32>(c->param1));
            return 1;
        case CMD_ALLIANCE_REQUEST_1:
        case CMD_ALLIANCE_REQUEST_2:
            // Every machine runs the request, but only the one whose local team sent it may
            // answer; otherwise each would queue its own merge command.
            if (Team_IsLocal(machine)) Issue_Alliance_Merge(c->unit, c->param1);
            return 1;
        case CMD_ALLIANCE_MERGE:
            Team_ExecuteAllianceMerge(c->unit, c->param1);
            return 1;
        case CMD_TRIBUTE: {
            // As for an alliance change, the list's machine is the giver.
            Cmd tribute = *c;
            tribute.team = machine;
            Team_RunTribute(&tribute);
            return 1;
        }
        default:
            return 0;
    }
}

// No checks are made here. The cast to signed and back in Team_RunAllianceCommand keeps all 32
// bits of the mask.
void Issue_Alliance_Change(u32 mask) {
    Issue(0, CMD_ALLIANCE_CHANGE, static_cast<i32>(mask));
}

void Issue_Alliance_Merge(i32 a, i32 b) {
    const GameInfoManager* gim = GetGameInfoManager();
    const TeamRecord* first = Team_At(a);
    const TeamRecord* second = Team_At(b);
    const TeamRecord* local = gim && gim->localTeam ? Team_At(gim->localTeam->Number()) : nullptr;
    if (!first || !second || !local) return;
    if (second->IsBoundByAlliance()) {
        Team_ShowLine("%s", Team_MessageText(MSG_ALREADY_BOUND));
        return;
    }
    // One direction is enough to refuse, so a half-made alliance also counts as already allied.
    if (first->IsAllyOf(b) || second->IsAllyOf(a)) {
        Team_ShowLine("%s %s", first->playerName, Team_MessageText(MSG_ALREADY_ALLIED));
        return;
    }
    if (Merge_Refused(local)) {
        Team_ShowLine("%s", Team_MessageText(MSG_NO_MERGE));
        return;
    }
    Issue(a, CMD_ALLIANCE_MERGE, b);
}
