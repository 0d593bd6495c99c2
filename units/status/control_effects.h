// The effects that take a unit out of its player's hands or change what it
// is for a while: confusion, charm, possession, mind link, doom, conversion
// and transformation. Each is a scheduler task on the unit, like the timed
// status effects, with a step test of its own.
#pragma once

#include "platform/types.h"

constexpr i32 JOB_CONFUSION = 1701;
constexpr i32 JOB_CHARM = 1707;
constexpr i32 JOB_CONVERT = 1711;
constexpr i32 JOB_MIND_LINK = 1715;
constexpr i32 JOB_TRANSFORMATION = 1718;
constexpr i32 JOB_DOOM = 9021;
constexpr i32 JOB_POSSESSION = 9022;

// Mask 1 bits.
constexpr u32 EFFECT_CONFUSED = 0x1;
constexpr u32 EFFECT_CHARMED = 0x8;
constexpr u32 EFFECT_MIND_LINKED = 0x800000;
constexpr u32 EFFECT_CONVERTING = 0x2000000;
constexpr u32 EFFECT_TRANSFORMED = 0x10000000;
constexpr u32 EFFECT_SDI_LOCKED = 0x80000000;
// Mask 2 bits.
constexpr u32 EFFECT_POSSESSING = 0x80;
constexpr u32 EFFECT_DOOMED = 0x4000;
constexpr u32 EFFECT_POSSESSED = 0x8000;

// The kind a transformed unit turns into, and its rise when it turned from a
// ground unit into a flyer.
constexpr i32 TRANSFORMED_KIND = 1131;
// A conversion's team pays this much of each resource.
constexpr i32 CONVERT_AMOUNT = 1000;
// A transformation's task word 1 while it waits for a free spot to land on.
constexpr i32 LANDING_PENDING = 1;

// The battle panel events they raise for a unit in the local selection:
// its information redrawn, the shown unit changed, a conversion's progress
// and its end.
constexpr i32 CONTROL_PANEL_INFO = 6;
constexpr i32 CONTROL_PANEL_CHANGED = 19;
constexpr i32 CONTROL_PANEL_PROGRESS = 26;
constexpr i32 CONTROL_PANEL_CONVERTED = 27;

// A bit of the masks as the effect operations take it.
constexpr i32 Effect_Bits(u32 bits) {
    return static_cast<i32>(bits);
}

// Registers the jobs, fills the hit hooks with the starts and adds the load
// check of the sources the tasks name: 0 when a job cannot be registered.
i32 Install_Control_Effects();
