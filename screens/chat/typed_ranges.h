// What the typed commands' parser and executors share: the definition ids
// a command may name and the local team.
#pragma once

#include "platform/types.h"

class TeamRecord;

constexpr i32 TYPED_FIRST_UNIT_DEF = 1001;
constexpr i32 TYPED_LAST_UNIT_DEF = 1999;
constexpr i32 TYPED_FIRST_WEAPON_DEF = 2001;
constexpr i32 TYPED_LAST_WEAPON_DEF = 2999;

// The local player's team; null before a battle has one.
TeamRecord* Typed_Local_Team();
