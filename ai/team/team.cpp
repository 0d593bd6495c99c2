#include "ai/team/team.h"

#include <cstdio>
#include <cstring>

#include "ai/team/team_hooks.h"
#include "core/save/save_load_manager.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"

TeamHooks Team_Hooks;

namespace {

// Resources and limits never stand in memory as their plain values; the
// masks are this program's own.
constexpr u32 RESOURCE_MASK = 0x5A3C96E1u;
constexpr u16 LIMIT_MASK = 0xC3A5u;
constexpr i32 TEXT_COMPUTER_PLAYER = 4922;

i32 Mask(i32 v) {
    return static_cast<i32>(static_cast<u32>(v) ^ RESOURCE_MASK);
}

// Sums wrap rather than overflow.
i32 Wrapping_Add(i32 a, i32 b) {
    return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b));
}

const char* Message_Text(i32 id) {
    const char* t = Team_Hooks.messageText ? Team_Hooks.messageText(id) : nullptr;
    return t ? t : "";
}

// A player table's name of the id, or null; one longer than a team's name
// holds is fatal.
const char* Table_Name(const char* (*table)(i32), i32 playerId) {
    const char* name = table ? table(playerId) : nullptr;
    if (name && std::strlen(name) > TEAM_NAME_SIZE - 1)
        Report_System_Error(4563721, "TOO LONG USER NAME.......");
    return name;
}

}  // namespace

TeamRecord::TeamRecord() {
    Set_Defaults();
}

void TeamRecord::Set_Defaults() {
    for (Reservation& r : reservations) r = {-1, 0, 0, 0};
    ore = ki = food = Mask(0);
    for (u16& c : limitCounters) c = LIMIT_MASK;
    for (i32 i = 0; i < TEAM_TECH_COUNT; ++i)
        techTable[i].id =
            i < TEAM_TECH_FIRST_BLOCK ? 20000 + i : 21001 + (i - TEAM_TECH_FIRST_BLOCK);
    for (i32 i = 0; i < MAX_TEAMS; ++i) revealCounts[i] = {i, 0};
}

TeamRecord::TeamRecord(MakeTeamInfo* slot) : TeamRecord() {
    setup = slot;
    outOfPlay = finished = slot->tribe == TEAM_KIND_NEUTRAL ? 1 : 0;
    teamNumber = slot->teamNumber;
    colour = slot->colour;
    isComputer = slot->computer;
    tribe = slot->tribe;
    nation = slot->nation;
    ore = Mask(slot->ore);
    ki = Mask(slot->ki);
    food = Mask(slot->food);
    if (teamNumber >= 0 && teamNumber < MAX_TEAMS) allies[teamNumber] = 1;
    CreateDefaultBase();
    GameInfoManager* gim = GetGameInfoManager();
    if (Game_Info_Hooks.createMachine) {
        machine = Game_Info_Hooks.createMachine(slot);
        if (!machine)
            Report_System_Error(200003, "new Machine ERROR in Team::Team( MakeTeamInfo* )\n");
    }
    // Without machine records the slot's own flag names the local team.
    const bool local = machine ? gim && gim->localMachine == machine : slot->local != 0;
    if (local && gim) {
        gim->localTeam = this;
        isLocal = 1;
    }
    Set_Player_Name(gim ? gim->gameType : GAME_NONE, slot->playerId);
}

void TeamRecord::Set_Player_Name(i32 gameType, i32 playerId) {
    playerName[0] = '\0';
    if (gameType < GAME_CAMPAIGN || gameType > GAME_SKIRMISH) return;
    if (isComputer) {
        std::snprintf(playerName, sizeof playerName, "[%s %d]", Message_Text(TEXT_COMPUTER_PLAYER),
                      teamNumber);
        return;
    }
    if (gameType == GAME_NETWORK) {
        if (const char* name = Table_Name(Team_Hooks.networkPlayerName, playerId))
            std::snprintf(playerName, sizeof playerName, "%s", name);
        return;
    }
    // A campaign has no set-up room whose table could name its player: the
    // local team takes the name a skirmish would give it.
    const bool campaignPlayer = gameType == GAME_CAMPAIGN && isLocal;
    if (Table_Name(Team_Hooks.localPlayerName, playerId) || campaignPlayer)
        std::snprintf(playerName, sizeof playerName, "%s %d", "Player", teamNumber);
}

TeamRecord* TeamRecord::Team_Default() {
    return new TeamRecord();
}

TeamRecord::~TeamRecord() {
    while (constructionList) RemoveConstruction(constructionList->structure);
}

// A team block that fails to load came from a file: the load fails.
i32 TeamRecord::SL(SaveLoadManager* s) {
    if (DoSL(s)) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(876172, "Team::SL ERROR1");
}

i32 TeamRecord::IsAllyOf(i32 n) const {
    return n >= 0 && n < MAX_TEAMS ? allies[n] : 0;
}

i32 TeamRecord::GetOre() const {
    return Mask(ore);
}
i32 TeamRecord::GetKi() const {
    return Mask(ki);
}
i32 TeamRecord::GetFood() const {
    return Mask(food);
}
void TeamRecord::SetOre(i32 v) {
    ore = Mask(v);
    resourceDisplayDirty = 1;
}
void TeamRecord::SetKi(i32 v) {
    ki = Mask(v);
    resourceDisplayDirty = 1;
}
void TeamRecord::SetFood(i32 v) {
    food = Mask(v);
    resourceDisplayDirty = 1;
}
void TeamRecord::AddOre(i32 n) {
    SetOre(Wrapping_Add(GetOre(), n));
}
void TeamRecord::AddKi(i32 n) {
    SetKi(Wrapping_Add(GetKi(), n));
}
void TeamRecord::AddFood(i32 n) {
    SetFood(Wrapping_Add(GetFood(), n));
}

u16 TeamRecord::GetLimit(TeamLimit which) const {
    return static_cast<u16>(limitCounters[which] ^ LIMIT_MASK);
}
void TeamRecord::SetLimit(TeamLimit which, u16 value) {
    limitCounters[which] = static_cast<u16>(value ^ LIMIT_MASK);
}

TeamRecord* Team_At(i32 index) {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim || index < 0 || index >= MAX_TEAMS) return nullptr;
    // Every team of a battle is built by this library.
    return static_cast<TeamRecord*>(gim->teams[index]);
}

TeamRecord* Team_Of_Number(i32 n) {
    for (i32 i = 0; i < MAX_TEAMS; ++i) {
        TeamRecord* t = Team_At(i);
        if (t && t->teamNumber == n) return t;
    }
    return nullptr;
}
