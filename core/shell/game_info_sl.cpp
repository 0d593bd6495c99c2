// The manager's part of a saved game. A loaded file is checked against
// itself: counts and presence flags must agree and the local team and
// machine must name filled slots; a failed load keeps nothing.
#include "core/save/save_load_manager.h"
#include "core/shell/game_info.h"

namespace {

// The presence flag of a slot: saved from the slot, loaded as 0 or 1 only.
i32 SL_Presence(SaveLoadManager* s, const void* slot, i32* present) {
    i32 flag = slot ? 1 : 0;
    if (!s->SL4(&flag)) return 0;
    if (flag != 0 && flag != 1) return 0;
    *present = flag;
    return 1;
}

// One slot table: on load each present object is made by create (slot).
template <typename T, typename Create>
i32 SL_Slots(SaveLoadManager* s, T* (&slots)[9], i32 count, Create create) {
    i32 found = 0;
    for (i32 i = 0; i < 9; ++i) {
        i32 present = 0;
        if (!SL_Presence(s, slots[i], &present)) return 0;
        if (s->IsLoading()) {
            slots[i] = nullptr;
            if (present && !(slots[i] = create(i))) return 0;
        }
        if (!present) continue;
        ++found;
        if (!slots[i]->SL(s)) return 0;
    }
    return !s->IsLoading() || found == count;
}

// The local team or machine: a flag and, when set, its number.
template <typename T>
i32 SL_Local(SaveLoadManager* s, T*& local, T* const (&slots)[9]) {
    i32 flag = local ? 1 : 0;
    i32 number = local ? local->Number() : 0;
    if (!s->SL4(&flag)) return 0;
    if (!s->IsLoading()) return !flag || s->SL4(&number);
    local = nullptr;
    if (flag == 0) return 1;
    if (flag != 1 || !s->SL4(&number)) return 0;
    if (number < 0 || number >= 9 || !slots[number]) return 0;
    local = slots[number];
    return 1;
}

Machine* Create_Machine(i32 slot) {
    return Game_Info_Hooks.createMachineForLoad ? Game_Info_Hooks.createMachineForLoad(slot)
                                                : nullptr;
}
Team* Create_Team(i32) {
    return Game_Info_Hooks.createTeamForLoad ? Game_Info_Hooks.createTeamForLoad() : nullptr;
}

}  // namespace

i32 GameInfoManager::SL(SaveLoadManager* s) {
    if (s->IsLoading()) DeleteAll();
    bool ok = s->SL4(&gameType) && s->SLBytes(&subType, 4) && s->SL4(&teamCount) &&
              s->SL4(&machineCount) && s->SL1(&reserved) && s->SL4(&remoteMachineCount);
    if (ok && s->IsLoading())
        ok = teamCount >= 0 && teamCount <= MAX_TEAMS && machineCount >= 0 &&
             machineCount <= MAX_MACHINES;
    ok = ok && SL_Slots(s, machines, machineCount, Create_Machine) &&
         SL_Slots(s, teams, teamCount, Create_Team) && SL_Local(s, localTeam, teams) &&
         SL_Local(s, localMachine, machines);
    if (!ok && s->IsLoading()) {
        DeleteAll();
        Reset();
    }
    return ok ? 1 : 0;
}

i32 SLGameInfoManager(SaveLoadManager* s) {
    GameInfoManager* m = GetGameInfoManager();
    return m ? m->SL(s) : 0;
}
