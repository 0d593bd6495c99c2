// Alliance commands: what the command executor runs for the alliance codes,
// the local player's alliance requests, and the messages they show.
#pragma once

#include "platform/types.h"

struct Cmd;
class TeamRecord;

// The alliance messages' text ids.
enum AllianceMessage : i32 {
    MSG_BINDING_BROKEN = 4923,
    MSG_ALREADY_BOUND = 4924,
    MSG_ALREADY_ALLIED = 4925,
    MSG_NO_MERGE = 4926,
    MSG_JOINED_YOURS = 4930,
    MSG_YOU_JOINED = 4931,
    MSG_YOU_JOINED_END = 4932
};

// 1 when team n is the local team.
i32 Team_IsLocal(i32 n);
// Shows the formatted line in the player's message lines.
void Team_ShowLine(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The message text of an id, "" when unknown.
const char* Team_MessageText(i32 id);

// Toggles the issuer's alliance with each team of the mask (bit i = team i),
// bound alliances excepted.
void Team_ExecuteAllianceChange(i32 issuer, u32 mask);
// Team b leaves its alliances and binds itself into the alliance of team a
// and of every ally of a.
void Team_ExecuteAllianceMerge(i32 a, i32 b);
// Runs 5016, 5023, 5024, 5025 and the tribute 11002 from machine's command
// list, the machine being the issuer; 0 for other codes.
i32 Team_RunAllianceCommand(i32 machine, const Cmd* c);

// The local player's requests: command 5016 for the mask; command 5025
// {actor a, argument 1 b} after the checks, or the message that refuses it.
void Issue_Alliance_Change(u32 mask);
void Issue_Alliance_Merge(i32 a, i32 b);

// Whether a and b each count the other as an ally.
bool Mutual_Allies(const TeamRecord* a, const TeamRecord* b);
