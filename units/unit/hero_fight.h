// Hero duels: two heroes of different teams fight alone, at most four duels
// at a time. A countdown enlarges both, the challenged hero is set down
// facing the challenger, and the duel lasts until one of them falls; the
// winner's team gets a copy of the loser, and when the challenged hero wins
// the loser's team also hands over units. Duels are not saved with a game.
#pragma once

#include "platform/types.h"

class K2Object;
struct StateHash;
struct Task;

constexpr i32 JOB_HERO_FIGHT = 3500;
constexpr i32 MAX_DUELS = 4;
constexpr i32 DUEL_TEAMS = 9;
// A free slot's timer, and the countdown's start.
constexpr i32 DUEL_TIMER_START = 150;
constexpr i32 DUEL_STEP_TICKS = 2;

// The messages of a duel: a team already duelling, a duel disturbed by a
// third unit, won, lost, and the fight begins.
constexpr i32 TEXT_TEAM_IN_DUEL = 28004;
constexpr i32 TEXT_DUEL_DISTURBED = 28006;
constexpr i32 TEXT_DUEL_WON = 28007;
constexpr i32 TEXT_DUEL_LOST = 28008;
constexpr i32 TEXT_DUEL_BEGINS = 28010;

// How a concluded duel ended for the local player: the local team lost, the
// local team did not lose, or nobody won.
enum DuelOutcome : i32 { DUEL_LOCAL_LOST = 0, DUEL_WON = 1, DUEL_NO_WINNER = 2 };

enum DuelPhase : u8 { DUEL_COUNTDOWN = 0, DUEL_FACE_OFF = 1, DUEL_FIGHTING = 2 };

// A free slot is all zero with the timer at its start.
struct DuelSlot {
    u16 heroA = 0;
    u16 heroB = 0;
    // HP and MP of both heroes when the duel began.
    i16 hpA = 0;
    i16 mpA = 0;
    i16 hpB = 0;
    i16 mpB = 0;
    u8 active = 0;
    u8 phase = DUEL_COUNTDOWN;
    u8 spare = 0;
    // The last object that hit either hero, compared and never followed.
    K2Object* lastHitter = nullptr;
    i32 timer = DUEL_TIMER_START;
};

// What a duel's end calls of the teams and the selection above the units.
// Empty: no unit is handed over, no counter rises, the selection stays.
struct HeroFightHooks {
    // The loser's team's army goes to newTeam near the position.
    void (*surrenderUnits)(i32 team, u32 xy, i32 z, i32 newTeam) = nullptr;
    // The local team's duel counters: outcome DUEL_WON or DUEL_LOCAL_LOST.
    void (*countDuel)(i32 team, i32 outcome) = nullptr;
    void (*clearSelection)() = nullptr;
};
extern HeroFightHooks Hero_Fight_Hooks;

class HeroFightManager {
  public:
    u8 count = 0;
    DuelSlot slots[MAX_DUELS];
    u8 teamInDuel[DUEL_TEAMS] = {};
    // The network duel request's two values, kept for its exchange.
    u8 request[2] = {};

    // Every slot free; also forgets the unit of a pending duel request.
    void Reset();
    // Starts a duel of hero A (the one who asks) with hero B: 1, or 0 when
    // four run, either is dead or no hero, both are one unit or of one team,
    // or a team already duels (message 28004).
    i32 Register(i32 heroA, i32 heroB);
    // Unit::Hit's note of a blow on a duelling hero.
    void OnHeroHit(K2Object* attacker, K2Object* victim);
    // Job 3500: every 2 ticks while a duel runs.
    static i32 Job(Task* task);
    // The duels every machine runs alike, for the battle's digest (the last
    // hitter by its instance index; not the local request's bytes).
    void Hash_State(StateHash& h) const;

  private:
    void Step(DuelSlot& slot);
    void Conclude(DuelSlot& slot);
    void Free(DuelSlot& slot);
    void Renew_Team_Flags();
    // The ring's task of the duels; a task of a loaded game is not it.
    Task* task = nullptr;
};
extern HeroFightManager gHeroFightManager;

// The instance index of the hero of a pending duel request or hero offer,
// -1 for none; the duel screens keep it, the manager's reset clears it.
extern i32 Duel_Request_Hero;

// Puts the duel job under its id and the hit hook at the manager.
i32 Register_Hero_Fight();
