/*
 * Collects the local team's living heroes into a fixed list that screens read by index. The list
 * is a snapshot of borrowed object pointers, so it must be filled again after heroes die or change
 * team.
 */
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "screens/rows/player_rows.h"

namespace {

K2Object* Hero_Rows[HERO_ROW_MAX];
i32 Hero_Count = 0;

}  // namespace

i32 HeroRows_Fill() {
    Hero_Count = 0;
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim || !gim->localTeam) return 1;
    const i32 team = gim->localTeam->Number();
    // The search resumes at i + 1 after each object and ends on a negative index or when the list
    // is full; further heroes are left out.
    for (i32 i = Next_Instance_In_Use(0); i >= 0 && Hero_Count < HERO_ROW_MAX;
         i = Next_Instance_In_Use(i + 1)) {
        K2Object* o = Index2Ptr(i);
        if (o && o->GetTeam() == team && o->IsHero() && o->GetLifeState() != LIFE_DEAD)
            Hero_Rows[Hero_Count++] = o;
    }
    return 1;
}

i32 HeroRows_Count() {
    return Hero_Count;
}

K2Object* HeroRows_Get(i32 i) {
    return i >= 0 && i < Hero_Count ? Hero_Rows[i] : nullptr;
}

void HeroRows_Clear() {
    Hero_Count = 0;
}
