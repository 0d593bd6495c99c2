/*
 * Keeps the single game information manager and the lists of teams and machines in it. The lists
 * own their objects, which DeleteAll deletes, while localTeam and localMachine merely point at
 * members of them. The manager has to be created before it is reset: a reset without one is
 * reported as an error, whereas clearing and deleting accept its absence.
 */
#include "core/shell/game_info.h"

#include <new>

#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

GameInfoHooks Game_Info_Hooks;

namespace {
GameInfoManager* manager = nullptr;
}

// In a byte 1 << 8 would be cut to 0, so the ninth machine takes the whole mask instead of a bit.
u8 Machine_Bit(i32 k) {
    return k == 8 ? 255 : static_cast<u8>(1u << k);
}

// Forgets the teams and machines without deleting them, so DeleteAll has to run first when the
// lists still hold objects.
void GameInfoManager::Reset() {
    gameType = GAME_NONE;
    localTeam = nullptr;
    localMachine = nullptr;
    reserved = 0;
    teamCount = 0;
    remoteMachineCount = 0;
    for (Team*& t : teams) t = nullptr;
    machineCount = 0;
    for (Machine*& m : machines) m = nullptr;
}

// The local team and machine are among those deleted: nothing may keep them.
void GameInfoManager::DeleteAll() {
    localTeam = nullptr;
    localMachine = nullptr;
    // Walks every slot instead of the first teamCount, because a loaded game may have gaps between
    // filled slots.
    for (Team*& t : teams) {
        if (!t) continue;
        delete t;
        t = nullptr;
        --teamCount;
    }
    for (Machine*& m : machines) {
        if (!m) continue;
        delete m;
        m = nullptr;
        --machineCount;
    }
}

// The count is also the next free index, so slots must be filled from the front. The ninth team
// still fits; a tenth is reported.
void GameInfoManager::AddTeam(Team* team) {
    if (!team) Report_System_Error(10000, "newTeam == NULL!!!\n");
    if (teamCount >= MAX_TEAMS) Report_System_Error(10001, "Too Many Team!!!\n");
    teams[teamCount++] = team;
}

void GameInfoManager::AddMachine(Machine* machine) {
    if (!machine) Report_System_Error(12000, "newMachine == NULL!!!\n");
    if (machineCount >= MAX_MACHINES) Report_System_Error(12001, "TOO MANY MACHINES!!!\n");
    machines[machineCount++] = machine;
    if (!machine->IsLocal()) ++remoteMachineCount;
}

// Machine i belongs to the team in slot i. A machine whose slot has no team, or a neutral one, is
// passed over.
Machine* GameInfoManager::FindRemoteMachine() const {
    for (i32 i = 0; i < MAX_MACHINES; ++i) {
        Machine* m = machines[i];
        if (!m || m == localMachine) continue;
        if (teams[i] && teams[i]->Kind() != TEAM_KIND_NEUTRAL) return m;
    }
    return nullptr;
}

// Searches downwards, so the highest slot wins if several teams are neutral.
Team* GameInfoManager::FindNeutralTeam() const {
    for (i32 i = MAX_TEAMS - 1; i >= 0; --i)
        if (teams[i] && teams[i]->Kind() == TEAM_KIND_NEUTRAL) return teams[i];
    return nullptr;
}

// A neutral team counts too unless it reports itself as a computer.
i32 GameInfoManager::CountHumanTeams() const {
    i32 n = 0;
    for (Team* t : teams)
        if (t && !t->IsComputer()) ++n;
    return n;
}

i32 CreateGameInfoManager() {
    // Value-initialised: the sub type is not reset, and a game whose set-up
    // never sets it must not read an indeterminate value.
    manager = new (std::nothrow) GameInfoManager();
    if (!manager) Report_System_Error(11002, "new GameInfoManager ERROR\n");
    manager->Reset();
    return 1;
}

GameInfoManager* GetGameInfoManager() {
    return manager;
}

bool Is_Network_Game() {
    return manager && manager->gameType == GAME_NETWORK;
}

i32 ResetGameInfoManager() {
    if (!manager) Report_System_Error(113232, "ResetGameInfoManager ERROR\n");
    manager->Reset();
    return 1;
}

// The manager itself and its gameType survive; only the participants go.
i32 ClearGameInfoManager() {
    if (!manager) return 0;
    manager->DeleteAll();
    return 1;
}

i32 DeleteGameInfoManager() {
    if (manager) manager->DeleteAll();
    delete manager;
    manager = nullptr;
    return 1;
}
