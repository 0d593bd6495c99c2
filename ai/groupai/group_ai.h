// Group AI: a group of a base in mode 1 acts on its own. Each idle unit of
// it attacks while the enemy has units, else walks home and leaves the
// group inside its base.
#pragma once

#include "platform/types.h"

class Base;
class Group;
class K2Object;

// Group modes.
constexpr u8 GROUP_AI_NONE = 0;
constexpr u8 GROUP_AI_ACTIVE = 1;
constexpr u8 GROUP_AI_HELD = 2;

// The most weapons a unit may offer for a special attack.
constexpr i32 GROUP_AI_MAX_WEAPONS = 8;
// A unit offers its weapons only with more mana than this.
constexpr i32 GROUP_AI_MIN_MANA = 30;

// Makes a group of the base's units of the n types and puts it in the
// mode: 0 when no group could be made, else 1.
i32 RegisterGroupAI(Base* base, const i32* types, i32 n, u8 mode);
// 1 for modes 0 and 2; mode 1 starts the group (GroupAI_Init); else 0.
i32 GroupAI_SetMode(Group* group, u8 mode);
i32 GroupAI_Init(Group* group);
// What an idle unit of a group in mode 1 does next. 1.
i32 GroupAI_UnitIdle(K2Object* unit);
// The weapons the unit may use for a special attack: the list (overwritten
// by every call) and their count.
const i32* GroupAI_UsableWeapons(K2Object* unit, i32* count);

// The shell's reset before a battle and release after it: the group AI's
// own lists. The hook's registrations go with the hook manager.
i32 GroupAI_Reset();
i32 GroupAI_Free();
