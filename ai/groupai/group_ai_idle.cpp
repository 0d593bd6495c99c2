// What an idle unit of a group-AI group does: attack a random enemy while
// any enemy team holds units, else go home and, once inside its base,
// return to the team's pool.
#include <cstring>

#include "ai/groupai/group_ai.h"
#include "ai/search/ai_targets.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "units/autoorder/auto_order.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

namespace {

constexpr i32 INVALID_POINTER = 3486623;
constexpr i32 NO_POSITION = 99746255;
constexpr i32 TOO_MANY_WEAPONS = 47626534;
constexpr const char* SOURCE = "group_ai_idle.cpp";

i32 Usable_Weapons[GROUP_AI_MAX_WEAPONS];

void Attack(K2Object* unit, K2Object* target) {
    i32 usable = 0;
    GroupAI_UsableWeapons(unit, &usable);
    Cmd c{};
    c.code = GROUP_ORDER_ATTACK;
    c.executeTick = Net_Get_Execute_Frame();
    c.unit = unit->InstanceIndex();
    c.param1 = target->InstanceIndex();
    c.param2 = Game_Random_Below(usable);
    unit->SetCmd(&c);
}

// Inside the base area the unit rejoins the pool; a group left empty is
// removed from its base and deleted. Outside it walks to the area's middle.
void Go_Home(K2Object* unit) {
    auto* group = static_cast<Group*>(unit->GetGroupInfo());
    auto* base = group ? static_cast<Base*>(group->parent) : nullptr;
    TeamRecord* team = group ? group->GetTeam() : nullptr;
    if (!base || !team || !team->poolGroup)
        Report_System_Error(INVALID_POINTER, "Invalid pointer, %s, %d\n", SOURCE, __LINE__);
    i16 at[3] = {};
    if (!unit->GetPositionRaw(at)) Container_Fatal(NO_POSITION);
    const u32 c1 = base->area[0];
    const u32 c2 = base->area[1];
    if (Rect_HasPoint(c1, c2, Pack_Point(at[0], at[1]))) {
        group->RemoveUnit(unit);
        team->poolGroup->AddUnit(unit);
        if (group->count == 0) {
            base->RemoveChild(group);
            delete group;
        }
        return;
    }
    const u32 middle = Pack_Point((Point_X(c1) + Point_X(c2)) / 2, (Point_Y(c1) + Point_Y(c2)) / 2);
    i32 z = 0;
    const u32 ground = CurrentMap->GroundPoint(middle, &z);
    Cmd c{};
    c.code = GROUP_ORDER_MOVE;
    c.team = static_cast<u8>(unit->GetTeam());
    c.unit = unit->InstanceIndex();
    c.x = Point_X(ground);
    c.y = Point_Y(ground);
    c.z = static_cast<i16>(z);
    unit->SetCmd(&c);
}

}  // namespace

i32 GroupAI_UnitIdle(K2Object* unit) {
    if (K2Object* target = AI_RandomEnemyUnit(unit))
        Attack(unit, target);
    else
        Go_Home(unit);
    return 1;
}

const i32* GroupAI_UsableWeapons(K2Object* unit, i32* count) {
    *count = 0;
    if (unit->GetWeaponCount() < 2) return Usable_Weapons;
    for (i32 slot = GROUP_AI_MAX_WEAPONS - 1; slot >= 0; --slot) {
        const i32 id = unit->GetWeaponIdAt(slot);
        if (id == 0 || !CanTeamMake(unit->GetTeam(), id) || !unit->CanUseWeaponById(id) ||
            unit->GetMP() <= GROUP_AI_MIN_MANA)
            continue;
        if (*count >= GROUP_AI_MAX_WEAPONS)
            Report_System_Error(TOO_MANY_WEAPONS, "MAX_UNIT_WEAPON Invalid in %s, %d\n", SOURCE,
                                __LINE__);
        Usable_Weapons[(*count)++] = id;
    }
    return Usable_Weapons;
}

i32 GroupAI_Reset() {
    std::memset(Usable_Weapons, 0, sizeof Usable_Weapons);
    return 1;
}

i32 GroupAI_Free() {
    return GroupAI_Reset();
}
