// The delayed strike: a spell marks a unit (mask-2 bit 0x1000, its weapons
// held) and, four runs of its task later, takes the spell's damage from it,
// crediting the caster with the kill.
#pragma once

#include "platform/types.h"

constexpr i32 JOB_DELAYED_STRIKE = 9020;
constexpr u32 STRIKE_BIT = 0x1000;  // of mask 2
constexpr i32 STRIKE_PERIODS = 4;
constexpr u32 STRIKE_FIRST_DELAY = 2;
constexpr u32 STRIKE_PERIOD = 30;

// Puts Unit::DelayedStrikeJob under its id; 0 when it cannot.
i32 Register_Delayed_Strike_Job();
