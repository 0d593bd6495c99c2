// Per team, the SDI structures and, for each, the spotter that reserved it.
// A spotter's lock weapon reserves a built SDI structure of its own team with
// enough energy; when the spotter is ready the structure fires at its target.
#pragma once

#include "core/object/k2object.h"
#include "platform/types.h"

class SaveLoadManager;
struct SFXDef;

constexpr i32 SDI_TEAMS = 9;
constexpr u16 SDI_UNIT_ID = 1536;
// The weapon whose mana cost an SDI structure must hold to be reserved.
constexpr u16 SDI_WEAPON_ID = 2936;
constexpr i32 SDI_MSG_NOT_READY = 28028;
constexpr i32 SDI_MSG_NONE_FREE = 28029;

struct SDINode {
    K2Object* unit;
    K2Object* spotter;  // null when not reserved
    SDINode* next;
};

extern u16 SDICount[SDI_TEAMS];
extern SDINode* SDIHead[SDI_TEAMS];

// What the registry calls above the world: the player's message line and
// screen effects. Empty, nothing is shown.
struct SDIHooks {
    void (*showMessageById)(i32 message) = nullptr;
    void (*createSFXAt)(const SFXDef* def, i32 x, i32 y, i32 z) = nullptr;
};
extern SDIHooks SDI_Hooks;

void RegisterSDI(K2Object* unit);
void RemoveSDI(K2Object* unit);
// A registered unit gone over from team from to its own: its node moves to
// the new team's list, with its reference and without the old team's
// spotter. An unregistered unit (not placed yet) stays out.
void SDI_ChangeTeam(K2Object* unit, i32 from);
// 1 when the spotter holds a built SDI unit with enough energy; else 0 after
// telling the spotter's player.
i32 SDI_AssignTarget(i32 team, K2Object* spotter);
void SDI_FireEffect(i32 x, i32 y, i32 z, i32 team, K2Object* spotter);
void SDI_ClearLock(K2Object* unit);
i32 SDI_ReleaseTarget(K2Object* spotter);
i32 SDI_HasUnits(i32 team);
i32 SDI_DoSL(SaveLoadManager* s);
void SDI_Reset();
void SDI_FreeAll();
// Appends a node for a loaded game; no reference is taken.
void LoadSDINode(K2Object* unit, K2Object* spotter);
