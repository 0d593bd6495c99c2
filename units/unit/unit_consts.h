// Numbers that several unit sources share: motion actions, status bits,
// kinds, messages and the mover's mode for an order's walk.
#pragma once

#include "platform/types.h"

// Motion actions.
constexpr i32 ACTION_STAND = 1;
constexpr i32 ACTION_MOVE = 2;
constexpr i32 ACTION_WORK = 6;
constexpr i32 ACTION_RIDE = 12;

// How much higher than a ground unit a unit that became a flyer in place
// is put.
constexpr i32 AIR_RISE = 120;

// The mover's mode for an order's walk.
constexpr i32 MOVE_MODE = 3;

// Status bits: mask 1's building bit, mask 2's airborne and possessing bits.
constexpr u32 BUILDING = 0x20000;
constexpr u32 AIRBORNE = 0x10000;
constexpr u32 EFFECT2_POSSESSING = 0x80;
// Mask 2: the giant's bit, which lets a unit strike at flyers, and airborne.
constexpr u32 EFFECT2_AIR_ATTACK = 0x2;
constexpr u32 EFFECT2_AIRBORNE = 0x10000;
// Mask 2: the hero fights a duel, and is hurt only by its opponent.
constexpr u32 EFFECT2_DUEL = 0x800;

// Weapon charge flags.
constexpr i32 CHARGE_HIDDEN = 0x1;
constexpr i32 CHARGE_FAST = 0x2;

// Kinds and bullets some rules name.
constexpr i32 UNIT_1105 = 1105;
constexpr i32 CARRIER_1115 = 1115;
constexpr i32 KIND_COPIER = 1052;
constexpr i32 KIND_STILL_PRODUCER = 1127;  // holds its queue without working it
constexpr i32 MANA_BULLET = 3526;
constexpr i32 WEAPON_SCATTER = 2111;

// "Not enough MP", and the sound id that means a weapon's armed sound.
constexpr i32 MSG_NO_MP = 28015;
// A weapon's uses are spent; it cannot fire under a raised tile.
constexpr i32 MSG_NO_USES = 28069;
constexpr i32 MSG_UNDER_RAISED_TILE = 28068;
constexpr u8 SOUND_ARMED = 255;

// The reference an attacker takes on its weapon set.
constexpr u32 REF_WEAPON_SET = 0;

// Angles.
constexpr float HALF_PI = 1.57079632679489661923f;
constexpr float PI_F = 3.14159265358979323846f;
