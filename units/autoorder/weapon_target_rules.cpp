// Whether a weapon of the unit can hit a target, and the friend of the
// unit's group that a support spell may act on.
#include "core/defs/object_def.h"
#include "engine/base/rect.h"
#include "units/autoorder/auto_order.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit.h"
#include "units/weapon/weapon_internal.h"

namespace {

constexpr i32 WEAPON_2080 = 2080;  // fires while it has uses left
constexpr i32 GROUP_REACH = 600;

i32 Fire_Flags(K2Object* weapon) {
    ObjectDef* d = weapon->GetDefinition();
    return d ? d->GetWeaponFlags() : 0;
}

struct Reach {
    u32 from;
    u32 to;
};

// A member showing an effect is passed over, so the search gives the first free one in group
// order, not the nearest.
bool Free_Member_In_Reach(K2Object* member, const void* context) {
    const auto* reach = static_cast<const Reach*>(context);
    i16 at[3] = {};
    member->GetPosition(at);
    return member->GetEffectDisplay1() == 0 &&
           Rect_HasPoint(reach->from, reach->to, Pack_Point(at[0], at[1])) != 0;
}

}  // namespace

// The first rule that matches decides. A weapon without a definition has no fire flags, so only
// the last two rules can accept it.
i32 Unit::CanWeaponAttack(i32 targetIndex, i32 slot) {
    K2Object* t = weapon_detail::Instance_At(targetIndex);
    K2Object* w = Weapon_In_Slot(slot);
    if (!t || !w) return 0;
    const i32 kinds = Air_Class_Bits(t);
    if (w->ID() == WEAPON_2080 && !Weapon_Has_Uses(w)) return 0;
    const i32 fire = Fire_Flags(w);
    if (kinds & fire) return 1;
    // An area weapon is settled here by its target mask; the exceptions below never reach it.
    if (fire & FIRE_AREA) return (kinds & Weapon_Target_Mask(w)) != 0 ? 1 : 0;
    const bool inAir = t->GetLayer() != 0;
    if ((effects2 & (weapon_detail::M2_AIR_STRIKE | weapon_detail::M2_AIRBORNE)) && inAir) return 1;
    // Any ground target passes for these two; BuildTargetOrder then narrows it by class.
    if (w->ID() == WEAPON_2121 || w->ID() == WEAPON_2321) return inAir ? 0 : 1;
    return 0;
}

K2Object* Unit::FindGroupMemberNear(i32) {
    if (!groupInfo || !Auto_Order_Hooks.findGroupMember) return nullptr;
    // A square around the unit: at x 1000 it spans 400 to 1600.
    const Reach reach{Pack_Point(x - GROUP_REACH, y - GROUP_REACH),
                      Pack_Point(x + GROUP_REACH, y + GROUP_REACH)};
    // The context is a local, valid only during this call.
    return Auto_Order_Hooks.findGroupMember(groupInfo, Free_Member_In_Reach, &reach);
}
