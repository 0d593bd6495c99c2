// The status bits and battle panel events that construction, production,
// research, upgrades and the change of kind set, clear and raise.
#pragma once

#include "platform/types.h"

// Effect mask 1.
constexpr i32 BIT_STUNNED = 0x20;
constexpr i32 BIT_CHANGING = 0x800;
constexpr i32 BIT_UNDER_CONSTRUCTION = 0x1000;  // also the sale: order 5018 clears it
constexpr i32 BIT_CHANGING_IN_PLACE = 0x4000;
constexpr i32 BIT_RESEARCHING = 0x8000;
constexpr i32 BIT_UPGRADING = 0x10000;
constexpr i32 BIT_BUILDING = 0x20000;  // a worker building
constexpr i32 BIT_PRODUCING = 0x40000;
constexpr i32 BIT_CHANGED_IN_PLACE = 0x100;
// Effect mask 2.
constexpr i32 BIT_WAITS_FOR_BUILDER = 0x2000;

// Battle panel events.
constexpr i32 PANEL_BUILD_PROGRESS = 7;
constexpr i32 PANEL_STRUCTURE_DONE = 8;
constexpr i32 PANEL_UPGRADE_DONE = 12;
constexpr i32 PANEL_KIND_CHANGED = 14;
constexpr i32 PANEL_CHANGED_IN_PLACE = 16;
constexpr i32 PANEL_SHOWN_CHANGED = 19;
constexpr i32 PANEL_CONSTRUCTION_STARTED = 20;
constexpr i32 PANEL_CONSTRUCTION_FINISHED = 21;
constexpr i32 PANEL_PRODUCTION = 22;
constexpr i32 PANEL_PRODUCTION_DONE = 23;

// Computer players' events.
constexpr i32 GM_EVENT_UNIT_CREATED = 2;
constexpr i32 GM_EVENT_UPGRADE_DONE = 4;
constexpr i32 GM_EVENT_UNIT_LIMIT = 22;

// Messages to the player.
constexpr i32 MSG_NO_POPULATION = 28011;
constexpr i32 MSG_TOWER_LIMIT = 28012;
constexpr i32 MSG_LARGE_LIMIT = 28013;
constexpr i32 MSG_CANNOT_PAY = 28014;
constexpr i32 MSG_HERO_TAKEN = 28016;

// The message of a limit check's answer: 0 for 1 (room) and unknown ones.
inline i32 Limit_Message(i32 result) {
    switch (result) {
        case 0:
            return MSG_NO_POPULATION;
        case -1:
            return MSG_TOWER_LIMIT;
        case -2:
            return MSG_LARGE_LIMIT;
        default:
            return 0;
    }
}
