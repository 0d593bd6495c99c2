// The local side of a hero duel between two players of a network game: the
// challenge, the automatic refusal, opening the answer screen, the
// acceptance and the reactions to refusals and starts. Every step travels as
// an ordinary command, so that all machines start a duel on the same tick.
#pragma once

#include "platform/types.h"

struct Cmd;
class K2Object;

constexpr i32 CMD_DUEL_REQUEST = 11001;
constexpr i32 CMD_DUEL_ACCEPT = 2005;
constexpr i32 CMD_DUEL_REFUSE = 2006;
constexpr i32 CMD_DUEL_START = 2007;
// A refusal's param1: no penalty follows; its reasons.
constexpr i32 DUEL_NO_PENALTY = 3;
constexpr i32 DUEL_REFUSED_BUSY = 1;
constexpr i32 DUEL_REFUSED = 2;
constexpr i32 PANEL_DUEL_ANSWER = 65;

constexpr i32 MSG_DUEL_ACCEPTED = 28009;
constexpr i32 MSG_DUEL_BUSY = 28044;
constexpr i32 MSG_DUEL_REFUSED = 28045;
constexpr i32 MSG_DUEL_HERO_GONE = 28046;
constexpr i32 MSG_DUEL_NO_SLOT = 28047;
constexpr i32 MSG_DUEL_PENDING = 28048;
constexpr i32 MSG_DUEL_ALLIES = 28090;

// What the exchange asks of the teams above it and where its messages go.
// Empty, no team has a hero and messages go to the message lines.
struct DuelHooks {
    K2Object* (*findTeamHero)(i32 team) = nullptr;
    void (*showMessage)(i32 id) = nullptr;
};
extern DuelHooks Duel_Hooks;

// The local player challenges machine m's team with its own hero h.
void RequestHeroDuel(i32 m, i32 h);
// A challenge arrived for the local machine and no screen is open.
i32 OnHeroDuelRequest();
void AcceptHeroDuel(const Cmd& cmd);
void OnHeroDuelAccepted(const Cmd& cmd);
void OnHeroDuelRefused(i32 reason);
void StartHeroDuel(i32 heroA, i32 heroB);
// The local request: pending, and the machine it went to.
i32 HeroDuel_Pending();
i32 HeroDuel_Target();
// The duel codes of a machine's command list: each runs its local part.
void HeroDuel_RunCommand(const Cmd& cmd);
