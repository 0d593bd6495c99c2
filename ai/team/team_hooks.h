// What the team record and the placing of the map's units ask of the team
// operations still to come (limits and the status line, technology, bases,
// event handling) and of the game settings above them. Empty: nothing is
// drawn, counted or attached, the game is no hero game, every side may be
// chosen and no message text is known.
#pragma once

#include "platform/types.h"

class K2Object;
class Machine;
class TeamRecord;
struct Cmd;
struct GmEvent;

struct TeamHooks {
    void (*addTechCount)(TeamRecord* team, i32 id, i32 n) = nullptr;
    void (*addBuildingToBase)(TeamRecord* team, K2Object* building) = nullptr;
    // The team's own handling of an event, after its unit list has followed it.
    void (*processGmEvent)(TeamRecord* team, const GmEvent* event) = nullptr;

    // The player tables: the name of the entry with the player id in the
    // network game's table or the local set-up's; null when none has it.
    const char* (*networkPlayerName)(i32 playerId) = nullptr;
    const char* (*localPlayerName)(i32 playerId) = nullptr;
    // Game settings: the message text of an id (null when unknown), whether
    // the network game settings ask for a hero game, the allowed-side mask
    // of team index i's player (0 when its choice was not random), and the
    // first alternative id of a research's requirement row (0 when none).
    const char* (*messageText)(i32 id) = nullptr;
    i32 (*isHeroGame)() = nullptr;
    i32 (*allowedSideMask)(i32 teamIndex) = nullptr;
    i32 (*requirementAlternative)(i32 researchId) = nullptr;

    // Alliances: a line for the player's message lines, and the local
    // player's commands into the command queues (1 when issued).
    void (*showMessage)(const char* text) = nullptr;
    i32 (*issuePlayerCommand)(Cmd* cmds, i32 n) = nullptr;

    // Defeat and victory: a machine leaves the network game at a tick for a
    // reason (2 its team was defeated, 3 silently, 4 the game is decided),
    // every remote machine leaves at the local frame, and the network game
    // settings' defeat option (a defeated team leaves the game). Empty: no
    // machine leaves and the option is off.
    void (*dropMachine)(Machine* machine, u32 tick, i32 reason) = nullptr;
    void (*dropAllRemoteMachines)() = nullptr;
    i32 (*networkDefeatOption)() = nullptr;
    // The minimap's handling of a team's game event; empty: no minimap.
    void (*miniMapEvent)(const GmEvent* event) = nullptr;
    // The minimap's refresh, run by the breath pass; empty: no minimap.
    void (*miniMapUpdate)() = nullptr;

    // Workers and builders: what an idle worker gathers (1 ore, 2 ki, 0
    // nothing), and the build orders for a type in a unit's current order
    // and queue. Empty: nobody gathers, nothing is being ordered built.
    i32 (*gatheringKind)(K2Object* unit) = nullptr;
    i32 (*countBuildOrders)(K2Object* unit, i32 id) = nullptr;
    // A message line owned by a team (the hero items at a battle's start),
    // and a unit kind's name (null when none is known).
    void (*showMessageText)(const char* text, i32 owner) = nullptr;
    const char* (*unitName)(i32 id) = nullptr;
};
extern TeamHooks Team_Hooks;
