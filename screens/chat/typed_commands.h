// Typed commands of single games: lines entered on the chat bar that toggle
// test aids, give resources, or set and show team resources, definition
// values, the selected units' level, the network delay or a hero item. The
// ones that change the game go out as commands 2002 (set) and 2003 (show)
// and run at their tick like every other command.
#pragma once

#include "platform/types.h"

struct Cmd;

constexpr i32 CMD_TYPED_SET = 2002;
constexpr i32 CMD_TYPED_SHOW = 2003;

// The action codes the commands carry in their actor field; definition ids
// 1001..2999 are carried there as they are.
enum TypedActionCode : i32 {
    TYPED_KI = 3,
    TYPED_ORE = 4,
    TYPED_FOOD = 5,
    TYPED_LEVEL = 6,
    TYPED_DELAY = 7,
    TYPED_ITEM = 8,
    TYPED_PRODUCTION_SPEED = 12,
    TYPED_RESEARCH_SPEED = 13,
    TYPED_RESEARCH_ALL = 14,
    TYPED_RESEARCH_BEFORE = 15,
};

// Definition-value selectors: a unit's or structure's, then a weapon's.
enum TypedSelector : i32 {
    SELECT_HP = 1,
    SELECT_MP = 2,
    SELECT_SPEED = 3,
    SELECT_KI = 4,
    SELECT_ORE = 5,
    SELECT_FOOD = 6,
    SELECT_DAMAGE = 7,
    SELECT_RANGE = 8,
    SELECT_BULLET_SPEED = 9,
    SELECT_RELOAD = 10,
    SELECT_IMPACT = 11,
};

// The longest word a set or show line may hold; a longer one makes the line
// chat.
constexpr i32 TYPED_WORD_MAX = 31;

// While set, the team status shows every team's line.
extern i32 ShowAllTeamInfoFlag;

// 1 when the line was consumed as a typed command, else 0 (the line is
// chat). Always 0 for an empty line and in network games.
i32 TypedCommand_Parse(const char* line);
// The "SSET" and "SSHOW" forms: 1 when a command was issued.
i32 TypedSetShow_Parse(const char* line);

// The executors of 2002 and 2003; both 1.
i32 Cheat_Set_Value(i32 code, i32 selector, i32 value);
i32 Cheat_Show_Value(i32 code, i32 selector, i32 value);
// Runs a command list's 2002 or 2003: 1 when the code was one of them.
// Network games skip both on every machine: a peer's list could otherwise
// set every team's resources or the shared definitions.
i32 Run_Typed_Command(const Cmd* cmd);

// Clears every test aid; every battle starts without them.
void Reset_Test_Aid_Flags();

// The executors of 2002 and 2003 in the command lists, the team status's
// show-all switch and the test aids' reset at every battle's start.
void Install_Typed_Commands();
