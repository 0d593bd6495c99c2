// The unit's long tasks besides the timed status effects: hiding, riding a
// carrier and getting off it, the hero mode's MP drain, the item refill and
// the airborne state. Each task holds one reference on its unit until it ends.
#pragma once

#include "platform/types.h"

class Unit;
struct Cmd;

constexpr i32 JOB_CLOAK = 1704;
constexpr i32 JOB_RIDE_LINK = 1724;
constexpr i32 JOB_GET_OFF = 1725;
constexpr i32 JOB_HERO_UPKEEP = 1726;
constexpr i32 JOB_ITEM_REFILL = 1730;
constexpr i32 JOB_AIRBORNE = 1732;

// Hiding's bits: the hidden effect (mask 1, its task bit and pending bit
// alike), hiding held (mask 2) and shown (mask 1).
constexpr u32 CLOAK_BIT = 0x2;
constexpr u32 CLOAK_HELD = 0x40000;
constexpr u32 CLOAK_SHOWN = 0x20000000;
// The riding link's and getting off's pending and task bits (mask 2).
constexpr u32 LINK_PENDING = 128;
constexpr u32 LINK_MOUNTING = 256;
constexpr u32 LINK_TASK = 256;
constexpr u32 GET_OFF_PENDING = 512;
constexpr u32 GET_OFF_TASK = 512;

// The hiding without end of a unit's own ability.
constexpr i32 CLOAK_FOR_EVER = 0x7FFFFFFF;

// Puts the jobs under their ids, the orders 5010 and 6007 under their
// codes and the load check of the tasks in place: 0 when one cannot be.
i32 Register_Unit_Tasks();
// Points the hooks of placement, hits, the mount order, the hero's
// constructor and the immediate orders at the tasks' starts.
void Install_Unit_Tasks();
// The part of an order that acts the moment it arrives: 1 when nothing is
// left to queue (the hide and stop-hiding orders, and the weapon switch and
// change of mode when they acted); other codes act nowhere.
i32 Run_Immediate_Order(Unit* unit, const Cmd* c);
