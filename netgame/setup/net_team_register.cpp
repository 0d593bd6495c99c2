/*
 * Turns the game slots into team set-up records and hands them to the hooks in Net_Team_Hooks.
 * Colours are resolved in the slots first, then one record per team is filled and registered, and
 * the neutral team comes last. Net_Register_Slot_Teams builds its records from nothing, while
 * Net_Register_Map_Teams starts from copies of the map's own. Net_Map_Teams_Fit is the check to
 * run beforehand when the slots came from another machine, because the map path treats a misplaced
 * human as fatal.
 */
#include "netgame/setup/net_team_register.h"

#include <cstring>

#include "core/defs/definitions.h"
#include "core/defs/le_bytes.h"
#include "core/defs/object_def.h"
#include "engine/base/game_services.h"
#include "netgame/setup/net_setup_records.h"
#include "netgame/setup/net_team_hooks.h"
#include "world/map/map_file.h"
#include "world/map/team_setup.h"

// Indexed by colour number; the last entry, 8, belongs to SLOT_COLOUR_NONE.
const u32 Net_Colour_Table[NET_COLOUR_COUNT] = {1472,     16601959, 65535, 3308544, 15073510,
                                                13421772, 15987456, 25855, 4484791};

namespace {

constexpr i32 NET_GAME_SLOTS = 8;
constexpr i32 NET_START_FOOD = 700;
constexpr i32 TECH_START_KI = 600;
constexpr i32 NET_START_KI_BONUS = 100;
constexpr i32 POWER_CENTRE = 1550;
constexpr i32 MAGIC_CENTRE = 1515;
constexpr i32 OBSERVER_KIND = 3;
constexpr i32 OBSERVER_VARIANT = 0;
constexpr i32 MAP_OBSERVER_VARIANT = 2;
constexpr i32 FATAL_HUMAN_ON_COMPUTER = 7773561;

struct NetKindStart {
    i32 kind;
    i32 variant;
    i32 centre;  // 0: no ore, TECH_START_KI
};

// A faction that is still random, or out of range, takes the default and starts like
// FACTION_MAGIC1.
NetKindStart Net_Kind_Of_Faction(i32 faction) {
    switch (faction) {
        case FACTION_POWER1:
            return {1, 2, POWER_CENTRE};
        case FACTION_POWER2:
            return {1, 3, POWER_CENTRE};
        case FACTION_TECH1:
            return {0, 0, 0};
        case FACTION_TECH2:
            return {0, 1, 0};
        case FACTION_MAGIC2:
            return {2, 5, MAGIC_CENTRE};
        default:
            return {2, 4, MAGIC_CENTRE};
    }
}

void Register_Net_Team(const MakeTeamInfo& t) {
    if (Net_Team_Hooks.registerTeamSlot) Net_Team_Hooks.registerTeamSlot(&t);
}

// The slot's player, address and colour into the record.
void Take_Net_Player(MakeTeamInfo* t, const NetSlot& s) {
    t->playerId = s.playerId;
    // The record's field sizes set the lengths, so they must not exceed the slot's 4 address and 6
    // node bytes.
    std::memcpy(t->address1, s.address, sizeof t->address1);
    std::memcpy(t->address2, s.node, sizeof t->address2);
    // Keeps the table index in 0..8 whatever the slot holds.
    const i32 colour = s.colour >= 0 && s.colour < NET_COLOUR_COUNT ? s.colour : SLOT_COLOUR_NONE;
    t->colour = static_cast<i32>(Net_Colour_Table[colour]);
}

}  // namespace

// Works in two passes: slots claim the colours they name, lowest slot first, then each visited
// slot without a claim takes the lowest free colour. With colours 3, 0, 3 in slots 0..2 and
// nothing else claimed, slot 2 gets 1. A slot owns at most one colour, so with eight of each a
// free one is always left.
void Net_Resolve_Colours(NetSlot* slots, i32 count, bool all) {
    i32 owner[SLOT_PLAYER_COLOURS];
    for (i32& o : owner) o = -1;
    // Looks at all eight slots whatever count or their state, so slots must hold eight entries and
    // an unvisited slot's colour is not given away.
    for (i32 i = 0; i < NET_GAME_SLOTS; ++i) {
        const i32 c = slots[i].colour;
        if (c >= 0 && c < SLOT_PLAYER_COLOURS && owner[c] < 0) owner[c] = i;
    }
    for (i32 i = 0; i < count && i < NET_GAME_SLOTS; ++i) {
        NetSlot& s = slots[i];
        if (!all && s.state != SLOT_HUMAN && s.state != SLOT_COMPUTER) continue;
        if (s.colour >= 0 && s.colour < SLOT_PLAYER_COLOURS && owner[s.colour] == i) continue;
        s.colour = SLOT_COLOUR_NONE;
        for (i32 c = 0; c < SLOT_PLAYER_COLOURS; ++c) {
            if (owner[c] >= 0) continue;
            owner[c] = i;
            s.colour = c;
            break;
        }
    }
}

i32 Net_Register_Slot_Teams(NetSlot* slots, const u16* ports, i32 localPlayerId) {
    Net_Resolve_Colours(slots, NET_GAME_SLOTS, false);
    for (i32 i = 0; i < NET_GAME_SLOTS; ++i) {
        const NetSlot& s = slots[i];
        if (s.state != SLOT_HUMAN && s.state != SLOT_COMPUTER) continue;
        MakeTeamInfo t{};
        // Every player's record is a player's, computer or not; the local
        // flag marks this machine's human.
        t.local = 1;
        t.spare = s.playerId == localPlayerId && s.state == SLOT_HUMAN ? 1 : 0;
        Take_Net_Player(&t, s);
        t.computer = s.state == SLOT_COMPUTER ? 1 : 0;
        t.food = NET_START_FOOD;
        // An observer gets the food but no ore or ki, which stay zero.
        if (s.team == SLOT_TEAM_OBSERVER) {
            t.tribe = OBSERVER_KIND;
            t.nation = OBSERVER_VARIANT;
        } else {
            const NetKindStart k = Net_Kind_Of_Faction(s.faction);
            t.tribe = k.kind;
            t.nation = k.variant;
            if (k.centre == 0) {
                t.ki = TECH_START_KI;
            } else {
                const ObjectDef* d = Load_Definition(static_cast<u16>(k.centre));
                t.ore = d ? d->GetOreCost() : 0;
                // The ki start covers the centre's cost plus the bonus: a cost of 400 gives 500.
                // If the definition does not load, ore is 0 and ki is 100.
                t.ki = (d ? d->GetKiCost() : 0) + NET_START_KI_BONUS;
            }
        }
        t.allianceGroup = s.team;
        // The port's 16 bits are kept but the sign may change: 40000 is stored as -25536. A reader
        // has to cast back to u16.
        t.machineValue = static_cast<i16>(ports[i]);
        Register_Net_Team(t);
    }
    if (Net_Team_Hooks.registerNeutralTeamSlot) Net_Team_Hooks.registerNeutralTeamSlot();
    return 1;
}

bool Net_Map_Teams_Fit(const NetSlot* slots) {
    i32 count = 0;
    const MakeTeamInfo* records = Map_GetPlayerSetup(&count);
    if (!records || count < 1) return false;
    // The map's last record is left out, as in Net_Register_Map_Teams, and every record that
    // function could find fatal is covered here.
    for (i32 i = 0; i + 1 < count && i < TEAM_SLOTS && i < NET_GAME_SLOTS; ++i)
        if (slots[i].state == SLOT_HUMAN && records[i].computer) return false;
    return true;
}

i32 Net_Register_Map_Teams(NetSlot* slots, const u16* ports, i32 localPlayerId,
                           const char* mapName) {
    i32 count = 0;
    MakeTeamInfo* records = Map_GetPlayerSetup(&count);
    if (!records || count < 1) return 0;
    if (count > TEAM_SLOTS) count = TEAM_SLOTS;
    // Resolves every slot in range, since a record is registered below whatever its slot's state.
    Net_Resolve_Colours(slots, count - 1, true);
    for (i32 i = 0; i + 1 < count && i < NET_GAME_SLOTS; ++i) {
        const NetSlot& s = slots[i];
        // A copy, so the map's own records stay unchanged for another start.
        MakeTeamInfo t = records[i];
        if (s.state == SLOT_COMPUTER) t.computer = 1;
        if (s.state == SLOT_HUMAN && records[i].computer)
            Report_System_Error(FATAL_HUMAN_ON_COMPUTER,
                                "An AI should cntrl team [%d], not a human. [%s]\n", i,
                                mapName ? mapName : "");
        if (!t.computer) {
            t.local = 1;
            // Runs before the observer's tribe is set, so the resources follow the tribe the map
            // gave the record.
            if (Net_Team_Hooks.setStartResourcesByTribe)
                Net_Team_Hooks.setStartResourcesByTribe(&t);
            // Players lose the map's alliance group; computer teams keep theirs.
            t.allianceGroup = 0;
            if (s.team == SLOT_TEAM_OBSERVER) {
                t.tribe = OBSERVER_KIND;
                t.nation = MAP_OBSERVER_VARIANT;
            }
        }
        Take_Net_Player(&t, s);
        // Tests the record rather than the slot, so t.computer must be final by now.
        t.spare = s.playerId == localPlayerId && !t.computer ? 1 : 0;
        t.machineValue = static_cast<i16>(ports[i]);
        Register_Net_Team(t);
    }
    if (Net_Team_Hooks.registerNeutralTeamSlot) Net_Team_Hooks.registerNeutralTeamSlot();
    return 1;
}
