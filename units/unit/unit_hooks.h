// The unit's calls to code above it and to the kinds that come later: its
// owned objects, the teams, the computer players' events, the battle panel
// and the per-team registries. A hook left empty stands for code not yet
// there: it creates nothing, finds nothing, posts nothing.
#pragma once

#include "core/sched/scheduler.h"
#include "platform/types.h"
#include "units/unit/unit_parts.h"

class K2Object;
class ObjectDef;
class Unit;
struct Cmd;

// The battle panel events units raise: the shown unit changed, its kills.
constexpr i32 PANEL_UNIT_CHANGED = 19;
constexpr i32 PANEL_UNIT_KILLS = 6;

struct UnitHooks {
    // Owned objects.
    Movement* (*createMovement)(i32 movementKind) = nullptr;
    WeaponSet* (*createAttacker)(ObjectDef* definition, i32 flag) = nullptr;
    Producer* (*createProducer)(i32 id) = nullptr;
    IdleTask* (*newIdleTask)(i32 id) = nullptr;
    Cargo* (*newCargo)(i32 id) = nullptr;
    K2Object* (*newShadow)(Unit* unit) = nullptr;
    K2Object* (*newSelector)(Unit* unit, i32 flag) = nullptr;
    // Null when it cannot be made; the creators decide who asks.
    WorkOrder* (*newWorkOrder)(WorkSlot slot, Unit* unit) = nullptr;
    SelfRepair* (*newSelfRepair)(Unit* unit) = nullptr;
    // The hero-mode upkeep job, run every 30 ticks with the hero as argument.
    JobFn heroUpkeepJob = nullptr;

    // Teams, by team index.
    i32 (*hitPointUpgrade)(i32 team, i32 id) = nullptr;
    i32 (*manaUpgrade)(i32 team, i32 id) = nullptr;
    // The team statistics: the killer's team counts a kill, the victim's a
    // loss.
    void (*recordKill)(K2Object* killer, K2Object* victim) = nullptr;
    void (*releaseReservation)(i32 team, K2Object* unit) = nullptr;
    void (*equipHeroItems)(i32 team, K2Object* unit) = nullptr;
    // Whether the unit may use a technology: its team's, or its own.
    i32 (*checkTech)(K2Object* unit, i32 tech) = nullptr;
    // The team's colour as red, green, blue: 1, or 0 for no team.
    i32 (*teamColour)(i32 team, u8* rgb) = nullptr;

    // Computer players, messages and the battle panel.
    void (*postGmEvent)(i32 kind, i32 team, i32 index, i32 x, i32 y, i32 z) = nullptr;
    void (*showMessageToPlayer)(i32 team, i32 message) = nullptr;
    void (*panelEvent)(i32 event) = nullptr;
    i32 (*isLocallySelected)(K2Object* unit) = nullptr;
    // The local player's selection: 0 when refused; empty, it takes nobody.
    i32 (*addToSelection)(K2Object* unit) = nullptr;
    i32 (*removeFromSelection)(K2Object* unit) = nullptr;
    // Adds the special weapon entry of a charged weapon, with the kind of the
    // unit that carries it, to a hero's list of special weapons.
    void (*addChargedWeapon)(void* list, i32 unitKind, K2Object* weapon, i32 chargeFlags) = nullptr;
    // The production image shown on a producing structure: 0 when it cannot
    // be made.
    i32 (*attachProductionImage)(K2Object* producer, i32 image) = nullptr;

    // World: anti-stealth registry and sight.
    void (*addDeStealthUnit)(K2Object* unit) = nullptr;
    i32 (*localTeamCanSeeUnit)(K2Object* unit) = nullptr;

    // The tick a new order executes on; empty: the next tick.
    i32 (*netGetExecuteFrame)() = nullptr;

    // The order queue's calls.
    // 1 when the team is led by the computer; empty: every team is human.
    i32 (*isComputerTeam)(i32 team) = nullptr;
    // Reserves the costs under the id (the unit's instance index) in one of
    // the team's 30 slots; 0 when it cannot. Empty: nothing is reserved.
    i32 (*reserveResource)(i32 team, i32 id, i32 ki, i32 ore, i32 food) = nullptr;
    // Refreshes the unit's motion before its order's handler runs.
    void (*updateMotionState)(Unit* unit) = nullptr;
    // The part of an order that acts the moment it arrives (weapon and mode
    // switches, hiding, summons, charges, two-part operations); for 5005 and
    // 5006 a 0 queues the order as well. Empty: nothing acts.
    i32 (*runImmediate)(Unit* unit, const Cmd* cmd) = nullptr;
};
extern UnitHooks Unit_Hooks;

// The tick an order issued now executes on.
i32 Net_Get_Execute_Frame();
