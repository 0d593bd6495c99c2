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

// Makes a group of the base's units of the n types and puts it in the
// mode: 0 when no group could be made, else 1.
i32 RegisterGroupAI(Base* base, const i32* types, i32 n, u8 mode);
// 1 for modes 0 and 2; mode 1 starts the group (GroupAI_Init); else 0.
i32 GroupAI_SetMode(Group* group, u8 mode);
i32 GroupAI_Init(Group* group);
// What an idle unit of a group in mode 1 does next. 1.
i32 GroupAI_UnitIdle(K2Object* unit);
