// The computer's choice of a weapon or spell for an attack of the unit's
// own: a usable auto-use weapon from a random start, a hero's area weapon
// only into a crowd, else the default weapon when it can hit the target.
#include "core/defs/object_def.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "units/autoorder/auto_order.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/weapon/weapon_internal.h"
#include "world/map/map.h"

namespace {

constexpr i32 CROWD_REACH = 150;
constexpr i32 CROWD_SIZE = 6;  // an area weapon needs more units than this

// More units of the team's allies than CROWD_SIZE around the object.
bool Crowd_Around(K2Object* object, i32 team) {
    return object && CurrentMap &&
           CurrentMap->CountAlliedUnitsNear(object, CROWD_REACH, CROWD_REACH, team) > CROWD_SIZE;
}

// The slots of the weapons the unit's team may use and the unit can use now.
i32 Candidates(Unit* unit, i32* slots) {
    i32 count = 0;
    for (i32 slot = 1; slot <= MAX_UNIT_WEAPON; ++slot) {
        const i32 id = unit->GetWeaponIdAt(slot);
        if (id == 0 || !CanTeamMake(unit->GetTeam(), id) || !unit->CanUseWeaponById(id)) continue;
        if (count >= MAX_UNIT_WEAPON)
            Report_System_Error(47626534, "MAX_UNIT_WEAPON Invalid in %s, %d\n", "unit", 30230);
        slots[count++] = slot;
    }
    return count;
}

}  // namespace

i32 Unit::ChooseWeaponOrder(Cmd* order) {
    i32 slots[MAX_UNIT_WEAPON];
    const i32 count = Candidates(this, slots);
    order->code = ORDER_ATTACK_B;
    const i32 start = count > 0 ? GameRandom() % count : 0;
    for (i32 i = 0; i < count; ++i) {
        const i32 slot = slots[(start + i) % count];
        ObjectDef* d = Weapon_In_Slot(slot)->GetDefinition();
        const i32 flags = d ? d->GetWeaponExtraFlags() : 0;
        if (!(flags & AUTO_USE)) continue;
        const bool area = IsHero() && (d->GetWeaponFlags() & FIRE_AREA);
        if (flags & AUTO_SUPPORT) {
            if (area && !Crowd_Around(this, team)) continue;
            if (BuildSupportOrder(order, slot)) return 1;
            continue;
        }
        K2Object* target = weapon_detail::Instance_At(order->param1);
        if (area && !(target && Crowd_Around(target, target->GetTeam()))) continue;
        if (BuildTargetOrder(order, slot, order->param1)) return 1;
    }
    if (!CanWeaponAttack(order->param1, 0)) return 0;
    order->param2 = 0;
    order->unit = InstanceIndex();
    return 1;
}
