// The two kinds of participant the game information manager keeps: the teams
// and the machines (one per player computer in a network game). The team and
// network code implement them; the manager reads only what is declared here.
#pragma once

#include "platform/types.h"

class SaveLoadManager;
struct MakeTeamInfo;

constexpr i32 MAX_TEAMS = 9;
constexpr i32 MAX_MACHINES = 9;
constexpr i32 TEAM_KIND_NEUTRAL = 3;  // neutral or observer

class Team {
  public:
    virtual ~Team() = default;
    virtual i32 Number() const = 0;  // 0..8
    virtual i32 Kind() const = 0;
    virtual i32 IsComputer() const = 0;
    // The team's alliance flag with the team of that number (0..8).
    virtual i32 IsAllied(i32 teamNumber) const = 0;
    // 1 once the team's defeat is settled; the neutral team is from the start.
    virtual i32 IsDefeated() const { return 0; }
    // 1 for a player who only watches: the drawing shows it every unit.
    virtual i32 IsObserver() const { return 0; }
    // The name of the team's player ("" when it has none).
    virtual const char* PlayerName() const { return ""; }
    // Lines after the first are drawn at their offset from (x, y).
    virtual void DrawStatusLine(i32 x, i32 y, i32 offset, i32 flags) = 0;
    virtual i32 SL(SaveLoadManager* s) = 0;
};

class Machine {
  public:
    virtual ~Machine() = default;
    virtual i32 Number() const = 0;
    virtual const char* PlayerId() const = 0;
    virtual i32 IsLocal() const = 0;
    virtual i32 IsInactive() const = 0;
    virtual u32 LastFrame() const = 0;
    virtual u8 SuspectMask() const = 0;
    virtual i32 DisplayRestoredCount() const = 0;
    virtual void AddDisplayRestored() = 0;
    virtual i32 SL(SaveLoadManager* s) = 0;
};

// Machine k's bit in the suspect masks: 1 << k for k = 0..7, 255 for k = 8.
u8 Machine_Bit(i32 k);

// What the manager asks of the team, network and lobby code. Left empty, a
// saved game holding teams or machines cannot be loaded (there is nothing to
// create them), no player has a known rating, and the switches are off.
struct GameInfoHooks {
    // The machine of a new team from its set-up slot, registered with the
    // manager; empty, a team has no machine.
    Machine* (*createMachine)(const MakeTeamInfo* slot) = nullptr;
    Machine* (*createMachineForLoad)(i32 slot) = nullptr;
    Team* (*createTeamForLoad)() = nullptr;
    // 1 and the rating when the player's rating is known, else 0.
    i32 (*getPlayerRating)(const char* playerId, i32* rating) = nullptr;
    i32 (*getLocalPlayerRating)() = nullptr;
    i32 (*lobbySessionValue)() = nullptr;
    i32 (*showAllTeams)() = nullptr;   // the battle interface's show-all switch
    i32 (*showGameClock)() = nullptr;  // the network settings' clock choice
};
extern GameInfoHooks Game_Info_Hooks;
