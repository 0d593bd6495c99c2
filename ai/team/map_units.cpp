/*
 * Puts the units of a new battle on the map. PlaceMapUnits first loads either random starts or the
 * map's preset units, then the neutral ones, adds heroes in hero games, scatters neutral animals
 * and last lifts the team limits to what is in use. Drawn_Starts links the steps: the random draw
 * fills it, and the hero and horse steps read it through Team_Start. A step that returns 0 ends in
 * a fatal report, so a step with nothing to do returns 1.
 */
#include "ai/team/map_units.h"

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_slots.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/team_id_list.h"
#include "world/place/placement.h"

namespace {

// In the map file this number means the neutral team, whichever slot that team has in the game, so
// it is translated before a unit is created.
constexpr i32 NEUTRAL_FILE_TEAM = 8;
constexpr i32 FLAG_KEEPS_STILL = 0x1000;
constexpr i32 FLAG_PRESET_UNIT = 0x200000;
constexpr i32 START_WORKERS = 4;

// The first unit goes on the start position itself and the workers around it. joinsBase also
// decides whether the local player's view moves to the start.
struct NationStart {
    i32 first;
    i32 worker;
    bool joinsBase;
};

NationStart Nation_Start(i32 nation) {
    switch (nation) {
        case 0:
            return {1127, 1124, true};
        case 1:
            return {1026, 1026, true};
        case 2:
            return {1051, 1080, true};
        default:
            return {1515, 1080, false};
    }
}

MapPos At(i16 x, i16 y, i16 z) {
    return {Pack_XY(x, y), z};
}

// The start record each playing team drew in a game of random starts, plus
// one (0: none, the record of its own index is its start): its heroes and
// the horses' height go by it.
i32 Drawn_Starts[MAX_TEAMS] = {};

// The team number of the last used slot of the neutral tribe; none is fatal.
i32 Neutral_Team_Number() {
    // Searched from the last slot down, so with several neutral slots in use the highest one wins.
    for (i32 i = TEAM_SLOTS - 1; i >= 0; --i)
        if (Team_Slots[i].used && Team_Slots[i].tribe == TEAM_KIND_NEUTRAL)
            return Team_Slots[i].teamNumber;
    Report_System_Error(99999, "No neutral team\n");
}

i32 Local_Team_Number(GameInfoManager* gim) {
    return gim->localTeam ? gim->localTeam->Number() : -1;
}

TeamRecord* Playing_Team(i32 i, i32 code) {
    TeamRecord* t = Team_At(i);
    if (!t) Report_System_Error(code, "team Ptr NULL\n");
    return t;
}

// The extras run parallel to the units, so the same k serves both. Maps below version 3 give null,
// and the unit then keeps its values from creation.
const MapUnitExtra* Extra_Of(const MapStartSection* s, i32 k) {
    return Map_Version >= 3 && s->extras ? s->extras[k] : nullptr;
}

Unit* Create_Preset(const MapStartSection* s, i32 k, i32 team) {
    const MapPresetUnit* p = s->units[k];
    const MapUnitExtra* extra = Extra_Of(s, k);
    // The dormant value is needed at creation, while the HP, MP and sight values can only be
    // applied to the finished unit. A failed creation is passed on as null.
    Unit* u = Map_CreateUnit(p->id, At(p->x, p->y, p->z), team, 0, extra ? extra->dormant : 0);
    if (u) Map_ApplyUnitExtra(u, extra);
    return u;
}

void Place_Presets(GameInfoManager* gim, const MapStartSection* s) {
    const i32 n = gim->teamCount;
    // Without a start section nothing is placed here. The loop below then reports it as fatal once
    // there is a playing team.
    for (i32 k = 0; s && k < s->unitCount; ++k) {
        const i32 team = s->units[k]->team;
        // The playing teams are 0 to teamCount - 2. With a teamCount of 3, units of teams 0 and 1
        // are placed and those of team 2 and up are passed over, the neutral ones being left to
        // Place_Neutral_Units.
        if (team == NEUTRAL_FILE_TEAM || team >= n - 1) continue;
        if (team < 0 || team > 8) Report_System_Error(7433, "Bad team %d\n", team);
        TeamRecord* t = Team_At(team);
        if (!t || t->IsObserver()) continue;
        Unit* u = Create_Preset(s, k, team);
        const i32 id = s->units[k]->id;
        // Structure ids run from 1501 to 1999, and structures do not get the preset flag.
        const bool structure = id > 1500 && id < 2000;
        if (u && !(u->GetFlags() & FLAG_KEEPS_STILL) && !structure) u->SetFlags(FLAG_PRESET_UNIT);
    }
    for (i32 i = 0; i < n - 1; ++i) {
        Playing_Team(i, 478772);
        if (!s) Report_System_Error(2053160, "No start section\n");
        if (!s->players) break;
        const MapPlayerStart* p = s->players[i];
        if (p && p->team == Local_Team_Number(gim)) Map_CenterViewOn(Pack_XY(p->x, p->y));
    }
    Team_Id_List.ApplyToTeams();
}

void Place_Start_Units(GameInfoManager* gim, TeamRecord* team, i32 teamNumber, const MapPos& at) {
    // An observer gets no units, and only the local one has the view moved to its start.
    const bool local = team->teamNumber == Local_Team_Number(gim);
    if (team->IsObserver()) {
        if (local) Map_CenterViewOn(at.xy);
        return;
    }
    const NationStart start = Nation_Start(team->tribe);
    Unit* first = Map_CreateUnit(start.first, at, teamNumber, 0, 0);
    if (start.joinsBase) {
        if (first && Team_Hooks.addBuildingToBase) Team_Hooks.addBuildingToBase(team, first);
        if (local) Map_CenterViewOn(at.xy);
    }
    for (i32 w = 0; w < START_WORKERS; ++w) {
        // A worker with no free place nearby is left out without an error, so a team may begin
        // with fewer than four. For nation 1 the first unit is of the worker kind too, which makes
        // up to five of 1026.
        MapPos place{};
        if (Map_FindPlaceNear(at.xy, at.z, start.worker, &place, 0))
            Map_CreateUnit(start.worker, place, teamNumber, 0, 0);
    }
}

// Each playing team draws a start of its own among the first P - 1; a map
// with too few starts would never end the drawing, so it is refused.
i32 Place_Random_Starts(GameInfoManager* gim, const MapStartSection* s) {
    const i32 playing = gim->teamCount - 1;
    if (playing <= 0) return 1;
    if (!s) Report_System_Error(2053158, "No start section\n");
    // The last record is not drawn: 9 records give 8 starts. A section without records gives -1,
    // which is below any number of playing teams and is refused. The cap at MAX_PLAYER_STARTS
    // keeps k inside taken.
    const i32 starts =
        (s->players ? (s->playerCount < MAX_PLAYER_STARTS ? s->playerCount : MAX_PLAYER_STARTS)
                    : 0) -
        1;
    if (starts < playing) return 0;
    i32 drawn[MAX_TEAMS] = {};
    bool taken[MAX_PLAYER_STARTS] = {};
    for (i32 i = 0; i < playing; ++i) {
        i32 k = 0;
        // Draws again until the start is free. At most playing - 1 starts are taken at this point
        // and there are at least as many starts as teams, so a free one remains.
        do k = GameRandom() % starts;
        while (taken[k]);
        taken[k] = true;
        drawn[i] = k;
    }
    for (i32 i = 0; i < playing; ++i) {
        TeamRecord* team = Playing_Team(i, 478772);
        // The position comes from the drawn record but the team number from the record of the
        // team's own index. If team 0 draws 2, it stands at the place of record 2 with the team
        // number of record 0.
        const MapPlayerStart* p = s->players[drawn[i]];
        const i32 teamNumber = s->players[i]->team;
        if (teamNumber < 0 || teamNumber > 8) return 0;
        Drawn_Starts[i] = drawn[i] + 1;
        Place_Start_Units(gim, team, teamNumber, At(p->x, p->y, p->z));
    }
    return 1;
}

void Place_Neutral_Units(const MapStartSection* s) {
    for (i32 k = 0; s && k < s->unitCount; ++k) {
        if (s->units[k]->team != NEUTRAL_FILE_TEAM) continue;
        const i32 neutral = Neutral_Team_Number();
        if (neutral < 0 || neutral > 8) Report_System_Error(7433, "Bad team %d\n", neutral);
        Create_Preset(s, k, neutral);
    }
}

// Other game types and subtypes use the preset units and the fixed starts.
bool Random_Starts(const GameInfoManager* gim) {
    const bool networkOrSkirmish = gim->gameType == GAME_NETWORK || gim->gameType == GAME_SKIRMISH;
    return networkOrSkirmish && (gim->subType == 0 || gim->subType == 2);
}

// The start of a playing team: the one it drew, else the record of its
// index; null when there is none.
const MapPlayerStart* Team_Start(i32 i) {
    const MapStartSection* s = Map_Start_Section;
    if (!s || !s->players || i < 0 || i >= MAX_TEAMS) return nullptr;
    // A stored 3 means record 2. A stored 0 for team 1 means record 1.
    const i32 k = Drawn_Starts[i] ? Drawn_Starts[i] - 1 : i;
    return k < MAX_PLAYER_STARTS && k < s->playerCount ? s->players[k] : nullptr;
}

i32 Max_Of(i32 a, i32 b) {
    return a > b ? a : b;
}

// In hero games the heroes may take more than the team's capacities give.
void Raise_Capacities_To_Use() {
    const TeamLimit pairs[][2] = {{LIMIT_POPULATION_CAPACITY, LIMIT_POPULATION_USED},
                                  {LIMIT_LARGE_CAPACITY, LIMIT_LARGE_USED},
                                  {LIMIT_TOWER_CAPACITY, LIMIT_TOWERS_USED}};
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* t = Team_At(i);
        if (!t) continue;
        // A capacity only ever rises here: capacity 20 with 26 used becomes 26, while 20 with 10
        // used stays 20.
        for (const auto& p : pairs)
            t->SetLimit(p[0], static_cast<u16>(Max_Of(t->GetLimit(p[0]), t->GetLimit(p[1]))));
    }
}

// dx and dy are offsets from the team's start, and maskBit is compared with the team's allowed
// sides.
struct HeroSlot {
    i32 id;
    i16 dx, dy;
    i32 maskBit;
};
// Two rows of six, 125 before and behind the start and 50 apart from -125 to 125. Each of the
// three mask bits covers four heroes.
constexpr HeroSlot HERO_SLOTS[] = {
    {1009, -125, 125, 2}, {1012, -75, 125, 2}, {1018, -25, 125, 2},   {1073, 25, 125, 2},
    {1027, 75, 125, 4},   {1030, 125, 125, 4}, {1042, -125, -125, 4}, {1045, -75, -125, 4},
    {1055, -25, -125, 1}, {1058, 25, -125, 1}, {1061, 75, -125, 1},   {1067, 125, -125, 1}};
constexpr i32 HERO_TECHS[] = {2209, 2210, 2212, 2213, 2218, 2219, 2227, 2228,
                              2230, 2231, 2242, 2243, 2245, 2246, 2255, 2256,
                              2258, 2259, 2261, 2262, 2267, 2268, 2273, 2274};

void Place_Team_Heroes(TeamRecord* team, i32 index) {
    const MapPlayerStart* start = Team_Start(index);
    const i32 chosen = Team_Hooks.allowedSideMask ? Team_Hooks.allowedSideMask(index) : 0;
    // No hook or an answer of 0 means no restriction: 7 holds all three bits, so all twelve heroes
    // are tried. A mask of 2 leaves 1009, 1012, 1018 and 1073.
    const i32 mask = chosen ? chosen : 7;
    for (const HeroSlot& h : HERO_SLOTS) {
        // A team without a start gets no heroes, but the loop over the techs below still runs for
        // it.
        if (!(mask & h.maskBit) || !start) continue;
        MapPos place{};
        const u32 near = Pack_XY(start->x + h.dx, start->y + h.dy);
        if (Map_FindPlaceNear(near, start->z, h.id, &place, 1))
            Map_CreateUnit(h.id, place, team->teamNumber, 1, 0);
    }
    if (!Team_Hooks.addTechCount) return;
    for (i32 tech : HERO_TECHS) {
        // What is counted is the alternative of the listed tech, not the tech itself. A tech
        // without one adds nothing.
        const i32 alt =
            Team_Hooks.requirementAlternative ? Team_Hooks.requirementAlternative(tech) : 0;
        if (alt) Team_Hooks.addTechCount(team, alt, 1);
    }
}

}  // namespace

Unit* Map_CreateUnit(i32 id, const MapPos& position, i32 team, i32 placing, i32 dormant) {
    return CreateUnitAt(id, position.xy, position.z, team, placing, dormant);
}

i32 Map_ApplyUnitExtra(Unit* unit, const MapUnitExtra* extra) {
    if (Map_Version < 3 || !unit || !extra) return 0;
    unit->ScaleHP(extra->hpPercent);
    unit->SetMPPercent(extra->mpPercent);
    unit->SetSiteAmount(extra->sight);
    return 1;
}

i32 Load_Map_Units() {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return 0;
    // Called only for its check: a game without a neutral team stops here, before any unit is
    // placed.
    Neutral_Team_Number();
    const MapStartSection* s = Map_Start_Section;
    // Draws of an earlier battle must not remain, or Team_Start would use them in a game with
    // preset starts.
    for (i32& k : Drawn_Starts) k = 0;
    if (Random_Starts(gim)) {
        if (!Place_Random_Starts(gim, s)) return 0;
    } else {
        Place_Presets(gim, s);
    }
    // Runs after both kinds of start. With random starts these are the only units of the start
    // section that are created.
    Place_Neutral_Units(s);
    return 1;
}

i32 Place_All_Hero() {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim || (gim->gameType != GAME_NETWORK && gim->gameType != GAME_SKIRMISH)) return 1;
    if (gim->teamCount <= 1) return 1;
    for (i32 i = 0; i < gim->teamCount - 1; ++i) {
        TeamRecord* team = Team_At(i);
        if (!team) Report_System_Error(5423532, "team Ptr NULL\n");
        if (team->teamNumber < 0 || team->teamNumber > 8)
            Report_System_Error(99999, "Bad team %d\n", team->teamNumber);
        // Observers and teams that are not set up get neither heroes nor techs.
        if (team->IsObserver() || !team->Setup()) continue;
        Place_Team_Heroes(team, i);
    }
    return 1;
}

i32 Place_Neutral_Horse() {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim || gim->subType == 1) return 1;
    // One horse for every two playing teams, rounded down: a teamCount of 5 gives 2 and a
    // teamCount of 2 gives none.
    const i32 n = (gim->teamCount - 1) / 2;
    const i32 neutral = Neutral_Team_Number();
    Map* map = CurrentMap;
    if (gim->teamCount <= 1 || !map) return 1;
    const MapPlayerStart* start = nullptr;
    // The first set-up team that has a start supplies the ground height for the search of every
    // horse's place.
    for (i32 i = 0; i < gim->teamCount - 1 && !start; ++i)
        if (Team_At(i) && Team_At(i)->Setup()) start = Team_Start(i);
    if (!start) return 1;
    // A terrain column spans 64 units of map position and a row 32, so 100 by 100 gives 6400 by
    // 3200. The test below keeps a zero out of the two remainders.
    const i32 width = map->terrainColumns * 64;
    const i32 height = map->terrainRows * 32;
    if (width <= 0 || height <= 0) return 1;
    const i16 h = static_cast<i16>(Map_GroundHeight(start->x, start->y));
    // Any other world type gives 0, and the horse loop then does not run at all.
    const i32 horse = Map_WorldType == 1 || Map_WorldType == 2 ? 1137
                      : Map_WorldType == 4                     ? 1142
                                                               : 0;
    for (i32 k = 0; horse && k < n; ++k) {
        const i32 x = GameRandom() % width;
        const i32 y = GameRandom() % height;
        MapPos place{};
        if (Map_FindPlaceNear(Pack_XY(x, y), h, horse, &place, 1))
            Map_CreateUnit(horse, place, neutral, 1, 0);
    }
    // Always five, whatever the number of teams. Unlike the horses they take the height of their
    // own spot plus 120, so ground at 50 puts them at 170, and no free place is searched for.
    for (i32 k = 0; k < 5; ++k) {
        const i32 x = GameRandom() % width;
        const i32 y = GameRandom() % height;
        const MapPos at{Pack_XY(x, y), static_cast<i16>(Map_GroundHeight(x, y) + 120)};
        Map_CreateUnit(1131, at, neutral, 0, 0);
    }
    return 1;
}

i32 PlaceMapUnits() {
    if (!Load_Map_Units()) Report_System_Error(736526, "Can't Load map unit information\n");
    // Without the hook the game counts as one without heroes.
    const bool heroGame = Team_Hooks.isHeroGame && Team_Hooks.isHeroGame();
    if (heroGame && !Place_All_Hero()) Report_System_Error(2344323, "!Place_All_Hero!!!!! \n");
    if (!Place_Neutral_Horse()) Report_System_Error(543777, "!Place_Neutral_Horse!!!!! \n");
    // Has to follow the hero placement, since it reads the used amounts the heroes have raised.
    if (heroGame) Raise_Capacities_To_Use();
    return 1;
}
