/*
 * Turns the descriptions registered before a battle into teams with their alliances.
 * TeamSlots_Reset comes first, as it clears the slots; each registration then fills the first free
 * slot and raises Team_Slot_Count. CreateTeams builds a TeamRecord from each used slot and hands
 * it to the game info manager. After that it sets the allies, from the slots' groups or the map's
 * setup table, and last those of the neutral team. The alliance steps look teams up by number, so
 * the teams must exist by then.
 */
#include "ai/team/team_slots.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "ai/team/team.h"
#include "ai/trigger/trigger_data.h"
#include "core/defs/definitions.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"

MakeTeamInfo Team_Slots[TEAM_SLOTS];
u8 Team_Slot_Count = 0;
Shape* Team_Status_Icons[TEAM_STATUS_ICONS];

namespace {

constexpr i32 NEUTRAL_COLOUR = 12850;  // red 50, green 50, blue 0
constexpr i32 START_KI_BONUS = 100;

// Being noreturn, it lets First_Free_Slot end without a value.
[[noreturn]] void Slots_Full() {
    Report_System_Error(200000, "********Register Team Slot FULL*******\n");
}

// Does not claim the slot: the caller has to set used before the next search, or the same index
// comes again.
i32 First_Free_Slot() {
    for (i32 i = 0; i < TEAM_SLOTS; ++i)
        if (!Team_Slots[i].used) return i;
    Slots_Full();
}

Shape* Load_Icon(i32 id) {
    ObjectDef* d = Load_Definition(static_cast<u16>(id));
    if (!d) Report_System_Error(1492634, "Load_Definition ERROR(%d)\n", id);
    char file[64];
    std::snprintf(file, sizeof file, "%s.MOT", d->GetName());
    Motion* m = Get_Motion(id, file);
    if (!m) Report_System_Error(128734, "MotionLoad ERROR(%d)\n", id);
    Shape* s = m->GetShape(1, 1, 1);
    if (!s) Report_System_Error(128735, "GetShape ERROR(%d)\n", id);
    return s;
}

// The format must take one %d, the slot; the callers' own codes tell which lookup failed.
TeamRecord* Slot_Team(i32 slot, i32 code, const char* format) {
    TeamRecord* t = Team_At(Team_Slots[slot].teamNumber);
    if (!t) Report_System_Error(code, format, slot);
    return t;
}

// The neutral slot is marked as computer as well, so without the tribe test it would join the
// computer players' alliance.
bool Is_Playing_Computer(const MakeTeamInfo& s) {
    return s.computer && s.tribe != TEAM_KIND_NEUTRAL;
}

// Players that share a group are allies; computer players without a group
// form one alliance among themselves.
void Ally_By_Slot_Groups() {
    // Each pair comes up twice, once from either side, and each pass sets one direction. With
    // groups 1, 0, 1 in slots 0 to 2, slot 0 allies with 2 and later 2 with 0.
    for (i32 i = 0; i < TEAM_SLOTS; ++i) {
        const MakeTeamInfo& a = Team_Slots[i];
        if (!a.used) continue;
        TeamRecord* team = Slot_Team(i, 387262, "team Ptr Null , %d\n");
        const bool byGroup = a.allianceGroup != 0;
        if (!byGroup && !Is_Playing_Computer(a)) continue;
        for (i32 j = 0; j < TEAM_SLOTS; ++j) {
            const MakeTeamInfo& b = Team_Slots[j];
            if (j == i || !b.used) continue;
            if (byGroup) {
                if (b.allianceGroup != a.allianceGroup) continue;
                team->SetAlly(Slot_Team(j, 372616, "team Ptr NULL, %d\n")->teamNumber, 1);
            } else if (Is_Playing_Computer(b) && b.allianceGroup == 0) {
                team->SetAlly(Slot_Team(j, 482362, "team Ptr NULL, %d\n")->teamNumber, 1);
            }
        }
    }
}

// Campaigns and games on the map's own settings take the map's groups.
void Ally_By_Map_Groups(i32 teamCount) {
    // The highest team number is left out: with 5 teams, n is 4 and teams 0 to 3 are paired. That
    // is the neutral team's number when its slot was registered last.
    const i32 n = teamCount - 1 < MAP_TEAM_SETUP_ENTRIES ? teamCount - 1 : MAP_TEAM_SETUP_ENTRIES;
    for (i32 i = 0; i < n; ++i) {
        TeamRecord* team = Team_At(i);
        if (!team) continue;
        team->mapAllianceGroup = Team_Setup_Table[i].allianceGroup;
        for (i32 j = 0; j < n; ++j) {
            if (j == i || Team_Setup_Table[i].allianceGroup == 0) continue;
            if (Team_Setup_Table[j].allianceGroup == Team_Setup_Table[i].allianceGroup)
                team->SetAlly(j, 1);
        }
    }
}

void Ally_With_Neutral() {
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* neutral = Team_At(i);
        if (!neutral || neutral->tribe != TEAM_KIND_NEUTRAL) continue;
        for (i32 k = 0; k < MAX_TEAMS; ++k) {
            TeamRecord* other = Team_At(k);
            if (!other) continue;
            // Without refresh: the neutral team allied with everyone is not
            // the end of the game.
            other->SetAlly(neutral->teamNumber, 0);
            neutral->SetAlly(other->teamNumber, 0);
        }
    }
}

}  // namespace

i32 TeamSlots_Reset() {
    std::memset(Team_Slots, 0, sizeof Team_Slots);
    Team_Slot_Count = 0;
    for (i32 i = 0; i < TEAM_STATUS_ICONS; ++i)
        Team_Status_Icons[i] = Load_Icon(TEAM_STATUS_ICON_FIRST + i);
    return 1;
}

// Food is left as it was. A centre costing 200 Ki gives 300 Ki.
void SetStartResourcesByTribe(MakeTeamInfo* team) {
    const i32 centre = team->tribe == 2 ? 1515 : team->tribe == 1 ? 1550 : 1548;
    const ObjectDef* d = Load_Definition(static_cast<u16>(centre));
    team->ore = d->GetOreCost();
    team->ki = d->GetKiCost() + START_KI_BONUS;
}

i32 RegisterTeamSlot(const MakeTeamInfo* description) {
    const i32 i = First_Free_Slot();
    Team_Slots[i] = *description;
    // Set after the copy, which would otherwise overwrite it with the description's value.
    Team_Slots[i].used = 1;
    ++Team_Slot_Count;
    return i;
}

i32 RegisterNeutralTeamSlot() {
    const i32 i = First_Free_Slot();
    if (Team_Slot_Count > 8)
        Report_System_Error(99999, "Neutral team number %d\n", Team_Slot_Count);
    MakeTeamInfo& s = Team_Slots[i];
    s.used = 1;
    s.local = 0;
    s.spare = 0;
    s.playerId = 0;
    s.teamNumber = Team_Slot_Count;
    s.colour = NEUTRAL_COLOUR;
    s.computer = 1;
    s.ore = s.ki = s.food = 0;
    s.tribe = TEAM_KIND_NEUTRAL;
    ++Team_Slot_Count;
    return i;
}

i32 CreateTeams() {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return 0;
    i32 next = 0;
    for (MakeTeamInfo& s : Team_Slots) {
        if (!s.used) continue;
        // Replaces the number given at registration. It must be set before the constructor gets
        // the slot, and Slot_Team later finds the team by it.
        s.teamNumber = next++;
        gim->AddTeam(new TeamRecord(&s));
    }
    const bool bySlots =
        (gim->gameType == GAME_NETWORK || gim->gameType == GAME_SKIRMISH) && gim->subType != 1;
    if (bySlots)
        Ally_By_Slot_Groups();
    else
        Ally_By_Map_Groups(gim->teamCount);
    Ally_With_Neutral();
    return 1;
}

Shape* GetFirstResourceIcon() {
    // 26005 - 26001 = 4, the last of the five icons.
    return Team_Status_Icons[ORE_ICON_DEF - TEAM_STATUS_ICON_FIRST];
}

Shape* GetSecondResourceIcon() {
    return Team_Status_Icons[KI_ICON_DEF - TEAM_STATUS_ICON_FIRST];
}
