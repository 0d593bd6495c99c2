/*
 * Turns the map's player records or the set-up slots into registered teams and then has them
 * created. StartGame_Teams picks one of three registration paths by game type; each fills a
 * MakeTeamInfo per player with start resources, colour, control and alliance, and registers it.
 * The neutral team is registered after the players, and CreateTeams comes last. Random_Sides
 * outlives the registration so that the sides allowed to a random computer player can still be
 * asked for later.
 */
#include "screens/start/start_teams.h"

#include <cstring>

#include "ai/team/team_slots.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "netgame/setup/local_setup.h"
#include "screens/frame/front_frame.h"
#include "screens/rows/player_rows.h"
#include "world/map/map_file.h"

namespace {

constexpr i32 START_KI = 100;
constexpr i32 START_FOOD = 700;
constexpr i32 DEFAULT_TRIBE = 1;
constexpr i32 OBSERVER_TRIBE = TEAM_KIND_NEUTRAL;
constexpr i32 OBSERVER_LEADER = 2;

// The computer flag and the tribe are only defaults; RegisterSkirmishTeam overwrites both for each
// slot.
MakeTeamInfo Start_Values() {
    MakeTeamInfo t{};
    t.computer = 1;
    t.ki = START_KI;
    t.food = START_FOOD;
    t.tribe = DEFAULT_TRIBE;
    return t;
}

// Which of the eight player colours a team has taken.
struct ColourClaims {
    bool taken[SLOT_PLAYER_COLOURS] = {};

    // The first colour index no team has taken, claimed; 8 when none is left.
    i32 First_Free() {
        // Takes the lowest free index and marks it, so two calls never hand out the same colour.
        for (i32 c = 0; c < SLOT_PLAYER_COLOURS; ++c)
            if (!taken[c]) {
                taken[c] = true;
                return c;
            }
        return SLOT_COLOUR_NONE;
    }
    // False for an index outside the table or one already taken; the caller then falls back to
    // First_Free.
    bool Claim(i32 c) {
        if (c < 0 || c >= SLOT_PLAYER_COLOURS || taken[c]) return false;
        taken[c] = true;
        return true;
    }
};

// The map's player records but the neutral team's last one.
i32 Map_Player_Records(MakeTeamInfo** records) {
    i32 count = 0;
    *records = Map_GetPlayerSetup(&count);
    // -1 means the map has no player table, while 0 means a table without players. A count of 5
    // gives 4 records; the cap leaves one of the TEAM_SLOTS for the neutral team.
    if (!*records) return -1;
    const i32 n = count - 1;
    return n < 0 ? 0 : n < TEAM_SLOTS - 1 ? n : TEAM_SLOTS - 1;
}

// A slot's team as an alliance group: TA..TH and the observers; any other
// value (an unused map start's -1, a map's own number) is no team.
i32 Alliance_Group(i32 team) {
    return team >= SLOT_TEAM_NONE && team <= SLOT_TEAM_OBSERVER ? team : SLOT_TEAM_NONE;
}

void Become_Observer(MakeTeamInfo* t) {
    t->tribe = OBSERVER_TRIBE;
    t->nation = OBSERVER_LEADER;
}

// The sides mask of each skirmish team's computer player whose faction was
// a random choice, by team index; 0 for every other team.
i32 Random_Sides[MAX_TEAMS] = {};

// Callers use the checked pointer right after the test, so this must not return.
[[noreturn]] void Init_Game_Error(i32 code, i32 line) {
    Report_System_Error(code, "ERROR : File[%s], Line[%d]\n", "InitGame", line);
}

}  // namespace

TribeLeader Tribe_For_Faction(i32 faction) {
    switch (faction) {
        case FACTION_POWER1:
            return {1, 2};
        case FACTION_POWER2:
            return {1, 3};
        case FACTION_TECH1:
            return {0, 0};
        case FACTION_TECH2:
            return {0, 1};
        case FACTION_MAGIC1:
            return {2, 4};
        case FACTION_MAGIC2:
            return {2, 5};
        case FACTION_OBSERVER:
            return {3, 2};
        default:
            // FACTION_RANDOM has no case of its own; RegisterSkirmishTeam replaces it with a
            // picked faction before asking.
            return {1, 0};
    }
}

i32 RegisterSingleGameTeam() {
    MakeTeamInfo* records = nullptr;
    const i32 n = Map_Player_Records(&records);
    if (n < 0) return 0;
    bool human = false;
    for (i32 i = 0; i < n; ++i) {
        MakeTeamInfo t = records[i];
        t.local = 0;
        // Only the first record not run by the computer becomes the local player. With computer
        // flags 1, 0, 0 the second record is local and the third is not.
        if (!human && !t.computer) {
            t.local = 1;
            human = true;
        }
        t.ki = START_KI;
        t.food = START_FOOD;
        t.colour = static_cast<i32>(Player_Colors[i]);
        // Comes after the basic amounts are set, so that they cannot overwrite what it does to the
        // record.
        SetStartResourcesByTribe(&t);
        t.allianceGroup = 0;
        RegisterTeamSlot(&t);
    }
    return 1;
}

i32 RegisterSkirmishTeam() {
    NetSlot* slots = Get_Local_Slot_Table();
    ColourClaims colours;
    i32 teams = 0;
    // Masks of an earlier skirmish must not carry over to teams with the same index.
    for (i32& sides : Random_Sides) sides = 0;
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) {
        NetSlot& s = slots[i];
        if (s.state != SLOT_COMPUTER && s.state != SLOT_HUMAN) continue;
        if (s.faction == FACTION_RANDOM) {
            // The mask is stored by team index, not slot index, since unused slots are skipped.
            // With slot 0 human, slot 1 unused and slot 2 a random computer player, the mask goes
            // to Random_Sides[1].
            if (s.state == SLOT_COMPUTER && teams < MAX_TEAMS) Random_Sides[teams] = s.sidesMask;
            // s is a reference, so the pick replaces the random choice in the slot table itself.
            s.faction = Pick_Allowed_Faction(s.sidesMask, GameRandom());
        }
        ++teams;
        MakeTeamInfo t = Start_Values();
        const TribeLeader tl = Tribe_For_Faction(s.faction);
        t.tribe = tl.tribe;
        t.nation = tl.leader;
        t.playerId = s.playerId;
        SetStartResourcesByTribe(&t);
        // The earlier slot wins a shared colour: if the first two players both have 3, the first
        // keeps it and the second gets 0, the lowest free one.
        const i32 colour = colours.Claim(s.colour) ? s.colour : colours.First_Free();
        t.colour = static_cast<i32>(Player_Colors[colour]);
        t.computer = s.state == SLOT_HUMAN ? 0 : 1;
        t.local = s.state == SLOT_HUMAN ? 1 : 0;
        t.allianceGroup = Alliance_Group(s.team);
        // Replaces the faction's tribe and leader only after the start resources were set from
        // them.
        if (s.team == SLOT_TEAM_OBSERVER) Become_Observer(&t);
        RegisterTeamSlot(&t);
    }
    return 1;
}

i32 RegisterSkirmishUserMapSettingTeam() {
    MakeTeamInfo* records = nullptr;
    const i32 n = Map_Player_Records(&records);
    if (n < 0) Init_Game_Error(7771958, 1162);
    NetSlot* slots = Get_Local_Slot_Table();
    if (!slots) Init_Game_Error(7771959, 1170);
    ColourClaims colours;
    bool owns[NET_SLOT_COUNT] = {};
    // All slots claim their colours before any team takes a free one, so a fallback cannot use up
    // a colour that a later slot chose.
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) owns[i] = colours.Claim(slots[i].colour);
    for (i32 i = 0; i < n; ++i) {
        const NetSlot& s = slots[i];
        MakeTeamInfo t = records[i];
        // A computer slot can turn a human record into a computer team, but a human slot on a
        // computer record is reported as an error.
        if (s.state == SLOT_COMPUTER) t.computer = 1;
        if (s.state == SLOT_HUMAN && t.computer)
            Report_System_Error(7773560, "An AI should cntrl this team, not a human.\n");
        // The first record is the local player's here, whatever its slot's state.
        t.local = i == 0 ? 1 : 0;
        t.ki = START_KI;
        t.food = START_FOOD;
        SetStartResourcesByTribe(&t);
        const i32 colour = owns[i] ? s.colour : colours.First_Free();
        t.colour = static_cast<i32>(Player_Colors[colour]);
        if (s.team == SLOT_TEAM_OBSERVER) Become_Observer(&t);
        t.allianceGroup = 0;
        RegisterTeamSlot(&t);
    }
    return 1;
}

i32 Skirmish_Random_Sides(i32 teamIndex) {
    return teamIndex >= 0 && teamIndex < MAX_TEAMS ? Random_Sides[teamIndex] : 0;
}

i32 StartGame_Teams(i32 gameType) {
    const GameInfoManager* gim = GetGameInfoManager();
    if (gameType == GAME_CAMPAIGN) {
        if (!RegisterSingleGameTeam()) Report_System_Error(38736, "RegisterSingleGameTeam Error\n");
    } else if (gameType == GAME_SKIRMISH) {
        if (gim && gim->subType == 1) {
            if (!RegisterSkirmishUserMapSettingTeam())
                Report_System_Error(873622, "RegisterSkirmishUserMapSettingTeam Error\n");
        } else if (!RegisterSkirmishTeam()) {
            Report_System_Error(37261, "RegisetrSkirmishTeam Error\n");
        }
    } else {
        // Leaves before the neutral team and CreateTeams, so other game types register nothing
        // here.
        return 0;
    }
    // Must follow the players: Random_Sides counts them from 0 in registration order, and an
    // earlier neutral team would shift those indices.
    RegisterNeutralTeamSlot();
    return CreateTeams();
}
