// Game events as the teams take them: a team's containers follow the units
// that join and leave it, its technology table the researches, its groups
// their idle units, and a team that loses its last producer or unit is
// defeated; the rest of an event goes to the team operations' hook.
#pragma once

#include "platform/types.h"

struct GmEvent;

constexpr i32 GM_EVENT_TICK = 1;
constexpr i32 GM_EVENT_JOINED = 2;
constexpr i32 GM_EVENT_DESTROYED = 3;
constexpr i32 GM_EVENT_UNIT_IDLE = 15;
constexpr i32 GM_EVENT_LEAVING = 18;

// Hands an event other than the periodic tick to the team of its team
// index; an event naming no team is dropped. 1.
i32 PostGmEvent_To_Team(const GmEvent* event);
