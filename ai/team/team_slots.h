// The nine team slots a battle's teams are described in before they are
// built, the teams' creation from them, and the team-status icons.
#pragma once

#include "platform/types.h"
#include "world/map/team_setup.h"

class Shape;

constexpr i32 TEAM_STATUS_ICONS = 5;
constexpr i32 TEAM_STATUS_ICON_FIRST = 26001;
constexpr i32 KI_ICON_DEF = 26003;
constexpr i32 ORE_ICON_DEF = 26005;

extern MakeTeamInfo Team_Slots[TEAM_SLOTS];
extern u8 Team_Slot_Count;
// The shapes of definitions 26001..26005, for the status line.
extern Shape* Team_Status_Icons[TEAM_STATUS_ICONS];
// The ore and Ki icons (definitions 26005 and 26003) for texts that show
// resources beside the status line's; null before the slots' reset.
Shape* GetFirstResourceIcon();
Shape* GetSecondResourceIcon();

// Frees the nine slots and loads the five team-status icons; a missing
// definition, motion or shape is fatal. 1.
i32 TeamSlots_Reset();
// Copies the description into the first free slot: its index. None free is
// fatal.
i32 RegisterTeamSlot(const MakeTeamInfo* description);
// A team's start purse by its tribe: the ore its tribe's command centre
// costs, and that centre's Ki cost and 100 more (tribe 2: 1515, tribe 1:
// 1550, any other: 1548).
void SetStartResourcesByTribe(MakeTeamInfo* team);
// Claims the first free slot for the neutral team, numbered after the teams
// registered so far.
i32 RegisterNeutralTeamSlot();
// One team for each used slot in slot order, numbered from 0, then the
// alliances of the game type. 1.
i32 CreateTeams();
