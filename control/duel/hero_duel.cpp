/*
 * Runs the exchange of commands behind a hero duel in a network game. RequestHeroDuel sends a
 * challenge and notes it as pending; on the challenged side OnHeroDuelRequest opens the answer
 * panel or refuses as busy. HeroDuel_RunCommand handles the answers: an acceptance makes the
 * challenger issue a start command, and the start registers the two heroes with gHeroFightManager.
 * The pending mark is cleared by a refusal or by a start that involves a live hero of the local
 * team.
 */
#include "control/duel/hero_duel.h"

#include "control/message/message_lines.h"
#include "control/select/issue_commands.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit_hooks.h"

DuelHooks Duel_Hooks;

namespace {

// The duel manager keeps the local request's two bytes, so that they are
// reset with it at every battle.
u8& Pending() {
    return gHeroFightManager.request[0];
}
// Means something only while Pending is set; clearing the request leaves the old number here.
u8& Target() {
    return gHeroFightManager.request[1];
}

GameInfoManager* Info() {
    return GetGameInfoManager();
}

bool Network_Game() {
    const GameInfoManager* g = Info();
    return g && g->gameType == GAME_NETWORK;
}

i32 Local_Team_Number() {
    const GameInfoManager* g = Info();
    return g && g->localTeam ? g->localTeam->Number() : 0;
}

i32 Local_Machine() {
    const GameInfoManager* g = Info();
    return g && g->localMachine ? g->localMachine->Number() : -1;
}

K2Object* Live_Hero(i32 index) {
    // The range is tested before the table is read, because indices also arrive in commands.
    K2Object* o = index >= 0 && index < _gMaxInstances ? Index2Ptr(index) : nullptr;
    return o && o->IsUnit() && o->GetLifeState() != LIFE_DEAD ? o : nullptr;
}

// An alliance declared by one side is enough. Numbers outside the team table count as not allied.
bool Allied_Either_Way(i32 m, i32 local) {
    const GameInfoManager* g = Info();
    if (!g || m < 0 || local < 0 || m >= g->teamCount || local >= g->teamCount || m >= MAX_TEAMS ||
        local >= MAX_TEAMS)
        return false;
    const Team* theirs = g->teams[m];
    const Team* mine = g->teams[local];
    return (theirs && theirs->IsAllied(local)) || (mine && mine->IsAllied(m));
}

void Show(i32 id) {
    if (Duel_Hooks.showMessage)
        Duel_Hooks.showMessage(id);
    else
        ShowMessageById(id);
}

void Issue(i32 code, i32 actor, i32 param1, i32 param2) {
    Cmd c{};
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(Local_Team_Number());
    // For a request or a refusal this is the number of the machine addressed; for a start it is
    // the first hero's index.
    c.unit = actor;
    c.param1 = param1;
    c.param2 = param2;
    IssuePlayerCommand(&c, 1);
}

}  // namespace

i32 HeroDuel_Pending() {
    return Pending();
}

i32 HeroDuel_Target() {
    return Target();
}

void RequestHeroDuel(i32 m, i32 h) {
    if (!Network_Game() || !Live_Hero(h)) return;
    // One challenge at a time: a second waits for the first's answer.
    if (Pending()) {
        Show(MSG_DUEL_PENDING);
        return;
    }
    const i32 local = Local_Team_Number();
    if (Allied_Either_Way(m, local)) {
        Show(MSG_DUEL_ALLIES);
        return;
    }
    if (Duel_Hooks.findTeamHero && Duel_Hooks.findTeamHero(m)) {
        Issue(CMD_DUEL_REQUEST, m, h, 0);
        // Marked when the request is issued, not when it runs, so a second request in between is
        // already stopped above.
        Pending() = 1;
        Target() = static_cast<u8>(m);
        return;
    }
    // No hero to answer: the refusal comes back to this machine alone.
    Issue(CMD_DUEL_REFUSE, Local_Machine(), DUEL_NO_PENALTY, DUEL_REFUSED);
}

i32 OnHeroDuelRequest() {
    if (!Network_Game()) return 1;
    K2Object* challenger = Live_Hero(Duel_Request_Hero);
    const i32 from = challenger ? challenger->GetTeam() : -1;
    // With a challenge out to 2, one arriving from 3 is refused as busy, but one from 2 itself
    // still opens the answer panel. If the challenging hero is gone, from is -1 and there is
    // nobody to refuse.
    if (Pending() && from != Target()) {
        if (from >= 0) Issue(CMD_DUEL_REFUSE, from, 0, DUEL_REFUSED_BUSY);
        return 1;
    }
    NextPanelId = PANEL_DUEL_ANSWER;
    return 1;
}

void AcceptHeroDuel(const Cmd& cmd) {
    // The acceptance's param1 becomes the start's unit and its param2 stays in place; these are
    // the two heroes' indices.
    Issue(CMD_DUEL_START, cmd.param1, 0, cmd.param2);
}

void OnHeroDuelAccepted(const Cmd& cmd) {
    if (!Network_Game()) return;
    StartHeroDuel(cmd.unit, cmd.param2);
    const i32 local = Local_Team_Number();
    K2Object* a = Live_Hero(cmd.unit);
    K2Object* b = Live_Hero(cmd.param2);
    // The start runs on every machine, but only those whose team owns one of the heroes drop their
    // request. This happens even if the registration failed.
    if ((a && a->GetTeam() == local) || (b && b->GetTeam() == local)) Pending() = 0;
}

void OnHeroDuelRefused(i32 reason) {
    if (reason == DUEL_REFUSED_BUSY)
        Show(MSG_DUEL_BUSY);
    else if (reason == DUEL_REFUSED)
        Show(MSG_DUEL_REFUSED);
    // Cleared for any reason, including those that show no message; otherwise the player could
    // send no further challenge.
    Pending() = 0;
}

void StartHeroDuel(i32 heroA, i32 heroB) {
    // Looked up again because a hero may have died between the challenge and this tick.
    if (!Live_Hero(heroA) || !Live_Hero(heroB)) {
        Show(MSG_DUEL_HERO_GONE);
        return;
    }
    if (!gHeroFightManager.Register(heroA, heroB)) Show(MSG_DUEL_NO_SLOT);
}

void HeroDuel_RunCommand(const Cmd& cmd) {
    // Acceptances and refusals concern only the machine named in unit; a start is run by all.
    const bool forUs = cmd.unit == Local_Machine();
    switch (cmd.code) {
        case CMD_DUEL_ACCEPT:
            if (!forUs) return;
            Show(MSG_DUEL_ACCEPTED);
            AcceptHeroDuel(cmd);
            return;
        case CMD_DUEL_REFUSE:
            if (forUs) OnHeroDuelRefused(cmd.param2);
            return;
        case CMD_DUEL_START:
            OnHeroDuelAccepted(cmd);
            return;
        default:
            return;
    }
}
