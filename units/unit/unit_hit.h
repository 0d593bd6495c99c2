// The shared parts of taking a hit: what the steps know of the hit, the
// attack alert, and the effect and panel helpers they all use.
#pragma once

#include "platform/types.h"

class K2Object;
class ObjectDef;
class Unit;

struct HitContext {
    K2Object* bullet;
    K2Object* owner;  // null for a bullet nobody fired
    ObjectDef* weapon;
    i32* damage;
};

// Warns the local player that his unit is under attack: at most once per
// 30 s for a fresh attack, and once per 20 s for one more than 1000 px from
// the last. Reads the millisecond clock; not saved.
void Attack_Alert(Unit* unit);
// Forgets every alert (the state a process starts with).
void Reset_Attack_Alerts();

// The effect row of the code shown on the unit.
void Show_Effect_Code(K2Object* unit, i32 code);
// Raises the battle panel event when the unit is in the local selection.
void Panel_Event_If_Selected(K2Object* unit, i32 event);
