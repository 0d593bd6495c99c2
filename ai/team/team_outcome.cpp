// Defeat and victory. Every machine of a network game runs the same
// commands and so decides the same winners; only what the local player is
// shown and which machines leave depend on which team is local.
#include "ai/team/team_outcome.h"

#include "ai/team/team.h"
#include "ai/team/team_alliance.h"
#include "ai/team/team_hooks.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/game_over.h"
#include "units/unit/unit_factory.h"

namespace {

// outOfPlay is not looked at; a defeated team is excluded because SetDefeated marks it finished
// first.
bool Playing(const TeamRecord* t) {
    return !t->won && !t->finished && t->tribe != TEAM_KIND_NEUTRAL;
}

// The drop is dated one tick ahead: asked at tick 500, it names tick 501. A team without a machine
// is passed over.
void Drop(TeamRecord* t, i32 reason) {
    if (t->machine && Team_Hooks.dropMachine)
        Team_Hooks.dropMachine(t->machine, GameTick + 1, reason);
}

void Drop_All_Remote() {
    if (Team_Hooks.dropAllRemoteMachines) Team_Hooks.dropAllRemoteMachines();
}

// Remote machines whose teams have left the play leave silently.
void Drop_Remote_Out_Of_Play() {
    for (i32 i = 0; i < MAX_TEAMS; ++i)
        if (TeamRecord* t = Team_At(i); t && t->HasRemoteMachine() && t->outOfPlay)
            Drop(t, DROP_SILENT);
}

// Team i has no opponent left but its mutual allies.
bool Unopposed(const TeamRecord* team) {
    for (i32 j = 0; j < MAX_TEAMS; ++j) {
        const TeamRecord* t = Team_At(j);
        // A one-sided alliance is not enough: a team still playing counts as an opponent until
        // both sides are allied.
        if (t && t != team && Playing(t) && !Mutual_Allies(team, t)) return false;
    }
    return true;
}

// With the network defeat option a defeated team leaves the play; the
// game ends for the local player once nobody is left playing.
void Leave_The_Play(TeamRecord* team, i32 silent) {
    // Keeps a repeated defeat from announcing the team again.
    if (team->outOfPlay) return;
    if (!silent) Team_ShowLine("[%s] %s", team->playerName, Team_MessageText(MSG_DEFEATED));
    team->outOfPlay = 1;
    Team_AnnounceOutOfPlay(team->teamNumber, silent ? 0 : 1);
    // While others still play, the defeated team's machine is not dropped, so its player stays
    // connected.
    if (Teams_AnyStillPlaying()) return;
    TeamRecord* local = Team_Local();
    if (local && local->outOfPlay) {
        if (local->tribe == TEAM_KIND_NEUTRAL) {
            GameLoopState = LOOP_OBSERVER;
        } else {
            GameLoopState = LOOP_DEFEAT;
            // A defeated local player still gets a victory if a mutual ally has won.
            for (i32 i = 0; i < MAX_TEAMS; ++i) {
                const TeamRecord* t = Team_At(i);
                if (t && t != local && t->tribe != TEAM_KIND_NEUTRAL && t->won &&
                    Mutual_Allies(local, t))
                    GameLoopState = LOOP_VICTORY;
            }
        }
        Drop_All_Remote();
        return;
    }
    // Reached when play is over but the local team, if there is one, has not left it.
    Drop(team, DROP_DEFEATED);
    Drop_Remote_Out_Of_Play();
}

void Show_Defeat_Notice(const TeamRecord* team) {
    if (team->isComputer)
        Team_ShowLine("[%s %d]: %s", Team_MessageText(MSG_COMPUTER_PLAYER), team->teamNumber,
                      Team_MessageText(MSG_DEFEATED));
    else
        Team_ShowLine("[%s]: %s", team->playerName, Team_MessageText(MSG_DEFEATED));
}

}  // namespace

// Looks the team up by its number, which yields the TeamRecord without casting the base pointer.
TeamRecord* Team_Local() {
    const GameInfoManager* gim = GetGameInfoManager();
    return gim && gim->localTeam ? Team_Of_Number(gim->localTeam->Number()) : nullptr;
}

// Computer players run on every machine: only a remote human's machine is
// remote.
i32 TeamRecord::HasRemoteMachine() const {
    return machine && !machine->IsLocal() && !isComputer ? 1 : 0;
}

void TeamRecord::SetDefeated(i32 delay, i32 silent) {
    // Remembered so that a second call for the same team does not repeat the defeat notice.
    const i32 wasFinished = finished;
    // Must be set before winners are decided, or this team would still count as an opponent.
    finished = 1;
    // The bindings are broken before the decision below, because Teams_DecideWinners passes over a
    // team that is bound by an alliance.
    for (i32 k = 0; k < MAX_TEAMS; ++k)
        if (TeamRecord* bound = boundAllies[k] ? Team_At(k) : nullptr)
            bound->BreakBinding(teamNumber);
    Teams_DecideWinners(delay);
    // With this option the team's exit is settled in Leave_The_Play, and the steps below are
    // skipped.
    if (Is_Network_Game() && Team_Hooks.networkDefeatOption && Team_Hooks.networkDefeatOption()) {
        Leave_The_Play(this, silent);
        return;
    }
    TeamRecord* local = Team_Local();
    if (this == local) {
        GameLoopState = LOOP_DEFEAT;
        Drop_All_Remote();
    } else if (HasRemoteMachine()) {
        Drop(this, DROP_DEFEATED);
    } else if (Is_Network_Game() && !wasFinished) {
        Show_Defeat_Notice(this);
    }
    if (local && local->won) Drop_Remote_Out_Of_Play();
    // Covers a local team that left the play earlier: its game ends when the last other team stops
    // playing.
    if (local && local->outOfPlay && !Teams_AnyStillPlaying()) {
        GameLoopState = local->tribe == TEAM_KIND_NEUTRAL ? LOOP_OBSERVER : LOOP_DEFEAT;
        Drop_All_Remote();
    }
}

void Teams_DecideWinners(i32 delay) {
    TeamRecord* local = Team_Local();
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* team = Team_At(i);
        // A team that has already won no longer counts as playing, so repeated calls do not
        // schedule its victory again.
        if (!team || !Playing(team) || !Unopposed(team) || team->IsBoundByAlliance()) continue;
        team->won = 1;
        bool localWins = team == local;
        for (i32 k = 0; k < MAX_TEAMS; ++k) {
            // Bound allies win along with the team without being tested for opponents themselves.
            TeamRecord* bound = team->boundAllies[k] ? Team_At(k) : nullptr;
            if (!bound || bound->won) continue;
            bound->won = 1;
            localWins = localWins || bound == local;
        }
        // Only a machine whose local team is among these winners schedules its game over.
        if (localWins) ScheduleGameOver(delay);
    }
    // Runs after the whole decision, so allies marked as winners late in the loop are covered too.
    for (i32 i = 0; i < MAX_TEAMS; ++i)
        if (TeamRecord* t = Team_At(i); t && t != local && t->HasRemoteMachine() && t->won)
            Drop(t, DROP_WON);
}

i32 Teams_AnyStillPlaying() {
    for (i32 i = 0; i < MAX_TEAMS; ++i)
        if (const TeamRecord* t = Team_At(i); t && Playing(t)) return 1;
    return 0;
}

void Team_NetMissionVictory(i32 delay, i32 teamIndex) {
    TeamRecord* winner = Team_At(teamIndex);
    if (!winner) return;
    TeamRecord* local = Team_Local();
    // The local winner drops the others and ends after the delay; a loss below takes effect at
    // once.
    if (winner == local) {
        local->won = 1;
        Drop_All_Remote();
        ScheduleGameOver(delay);
        return;
    }
    winner->won = 1;
    // The winner's machine is dropped with its own reason before the general drop of all remote
    // machines.
    Drop(winner, DROP_WON);
    // When another player wins the mission, every other player loses it.
    if (local) local->finished = 1;
    GameLoopState = LOOP_DEFEAT;
    Drop_All_Remote();
}

void Team_AnnounceOutOfPlay(i32 teamNumber, i32 show) {
    // Units are refreshed only when the local team is the one leaving, but the message below may
    // be shown for any team.
    if (Team_IsLocal(teamNumber))
        for (i32 i = 0; i < MAX_TEAMS; ++i)
            if (const TeamRecord* t = Team_At(i); t && !t->isComputer)
                Team_RefreshUnits(t->teamNumber);
    const TeamRecord* team = Team_Of_Number(teamNumber);
    if (show && team) Team_ShowLine("[%s] %s", team->playerName, Team_MessageText(MSG_OUT_OF_PLAY));
}
