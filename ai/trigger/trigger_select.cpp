/*
 * Works out which teams a trigger's player selector means. Selector_ForEachTeam walks the indices
 * below Selector_TeamListSize and asks Selector_InGroup about each, while Selector_LocalSelected
 * answers for the local team alone.
 */
#include "ai/trigger/trigger_select.h"

#include <cstdio>

#include "ai/team/team.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"

namespace {
constexpr i32 BAD_SELECTOR_CODE = 161162;
}  // namespace

bool Selector_Valid(i32 p) {
    // As unsigned, a negative selector becomes a huge number and fails every test: -1 turns into
    // 4294967295.
    const u32 u = static_cast<u32>(p);
    return u < SELECTOR_TEAMS || (u >= SELECTOR_GROUP_FIRST && u <= SELECTOR_GROUP_LAST) ||
           u == SELECTOR_ALL;
}

void Selector_Check(i32 p, const char* file, i32 line) {
    if (Selector_Valid(p)) return;
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "ERROR : File[%s], Line[%d]\n", file,
                  line);
    System_Error_Msg(BAD_SELECTOR_CODE);
}

i32 Selector_TeamListSize() {
    const GameInfoManager* gim = GetGameInfoManager();
    // Nine teams give a list of 8; one team, none or no manager gives 0.
    const i32 n = gim ? gim->teamCount - 1 : 0;
    return n > 0 ? n : 0;
}

bool Selector_InGroup(i32 index, i32 p) {
    const TeamRecord* team = Team_At(index);
    return team && p >= SELECTOR_GROUP_FIRST && p <= SELECTOR_GROUP_LAST &&
           team->mapAllianceGroup == p - SELECTOR_GROUP_FIRST;
}

bool Selector_LocalSelected(i32 p) {
    if (p == SELECTOR_ALL) return true;
    const GameInfoManager* gim = GetGameInfoManager();
    const Team* local = gim ? gim->localTeam : nullptr;
    if (!local) return false;
    if (p >= 0 && p < SELECTOR_TEAMS) return local->Number() == p;
    const TeamRecord* team = Team_At(local->Number());
    // Selector 18 matches alliance group 2, as 18 - 16 = 2. A local team without a record is not
    // selected.
    return team && team->mapAllianceGroup == p - SELECTOR_GROUP_FIRST;
}
