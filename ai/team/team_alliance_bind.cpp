// Bound alliances: a team merged into another's alliance cannot leave it by
// itself; only a new binding releases the teams it had bound.
#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "core/shell/game_info.h"

void TeamRecord::BindAlliance(i32 x) {
    TeamRecord* other = Team_At(x);
    if (!other) return;
    const i32 self = teamNumber;
    // A team that has this one bound, with no alliance flag in either direction, stops the call
    // before anything changes.
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (t && t->boundAllies[self] && !IsAllyOf(i) && !t->IsAllyOf(self)) return;
    }
    if (other->boundAllies[self]) {
        if (Team_IsLocal(self)) Team_ShowLine("%s", Team_MessageText(MSG_ALREADY_BOUND));
        return;
    }
    if (Team_IsLocal(x)) Team_ShowLine("%s %s", playerName, Team_MessageText(MSG_JOINED_YOURS));
    if (Team_IsLocal(self))
        Team_ShowLine("%s %s %s", Team_MessageText(MSG_YOU_JOINED), other->playerName,
                      Team_MessageText(MSG_YOU_JOINED_END));
    // Teams bound into this one are let go before it joins x; those out of play keep their
    // binding.
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* t = Team_At(i);
        if (t && !t->outOfPlay && boundAllies[i]) t->BreakBinding(self);
    }
    // The binding is one-sided, the alliance mutual: when team 2 joins team 5, team 5 gets
    // boundAllies[2], and each gets the other's allies flag.
    other->boundAllies[self] = 1;
    SetAlly(x, 1);
    other->SetAlly(self, 0);
}

void TeamRecord::BreakBinding(i32 a) {
    TeamRecord* other = Team_At(a);
    if (!other) return;
    if (Team_IsLocal(teamNumber)) Team_ShowLine("%s!", Team_MessageText(MSG_BINDING_BROKEN));
    other->boundAllies[teamNumber] = 0;
    // ClearAlly changes one direction only, so both teams must call it.
    ClearAlly(a);
    other->ClearAlly(teamNumber);
}

i32 TeamRecord::IsBoundByAlliance() const {
    // The host's record holds the binding, so every team has to be searched for this team's
    // number.
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        if (t && t->boundAllies[teamNumber]) return 1;
    }
    return 0;
}

i32 TeamRecord::CountBoundAllies() const {
    const GameInfoManager* gim = GetGameInfoManager();
    // Without a game information manager all MAX_TEAMS entries are counted.
    const i32 count = gim && gim->teamCount < MAX_TEAMS ? gim->teamCount : MAX_TEAMS;
    i32 n = 0;
    for (i32 i = 0; i < count; ++i)
        if (boundAllies[i]) ++n;
    return n;
}

i32 TeamRecord::IsHumanOrHumanAlly() const {
    if (!GetGameInfoManager()) return 0;
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        const TeamRecord* t = Team_At(i);
        // Only this team's own flag towards t counts; t need not return the alliance.
        if (t && (t == this || allies[i]) && !t->isComputer && t->tribe != TEAM_KIND_NEUTRAL)
            return 1;
    }
    return 0;
}
