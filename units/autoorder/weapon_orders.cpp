// The orders the computer fills for one weapon of the unit: a support
// spell on the unit itself or a friend, and a weapon against a target
// (the four weapons with orders of their own only at a target on the
// ground of a kind they aim at).
#include "core/defs/object_def.h"
#include "units/autoorder/auto_order.h"
#include "units/orders/order_codes.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/weapon/weapon_internal.h"

namespace {

constexpr i32 WEAPON_HEAL = 2451;  // cast on the most hurt friend near
constexpr i32 HEAL_RANGE = 200;

i32 Auto_Flags(K2Object* weapon) {
    ObjectDef* d = weapon->GetDefinition();
    return d ? d->GetWeaponExtraFlags() : 0;
}

// The fields every filled order shares: its code, the unit as issuer and
// actor, and the execute tick.
void Fill(Unit* unit, Cmd* order, i32 code) {
    order->code = code;
    order->team = static_cast<u8>(unit->GetTeam());
    order->unit = unit->InstanceIndex();
    order->executeTick = Net_Get_Execute_Frame();
}

}  // namespace

i32 Unit::BuildSupportOrder(Cmd* order, i32 slot) {
    K2Object* w = Weapon_In_Slot(slot);
    ObjectDef* d = w ? w->GetDefinition() : nullptr;
    if (!d) return 0;
    K2Object* target = nullptr;
    if (d->GetWeaponFlags() & weapon_detail::SELF_CENTRED) {
        target = this;
    } else if (w->ID() == WEAPON_HEAL) {
        if (mp >= GetMaxMP() / 4) target = AI_FindHealTarget(this, HEAL_RANGE);
    } else {
        target = FindGroupMemberNear(slot);
    }
    if (!target) return 0;
    if ((Auto_Flags(w) & AUTO_SKIP_EFFECTED) && target->GetEffectDisplay1() != 0) return 0;
    if (!CanWeaponAttack(target->InstanceIndex(), slot)) return 0;
    Fill(this, order, ORDER_ATTACK);
    order->param1 = target->InstanceIndex();
    order->param2 = slot;
    return 1;
}

i32 Unit::BuildTargetOrder(Cmd* order, i32 slot, i32 targetIndex) {
    K2Object* t = weapon_detail::Instance_At(targetIndex);
    K2Object* w = Weapon_In_Slot(slot);
    if (!t || !w) return 0;
    if ((Auto_Flags(w) & AUTO_SKIP_EFFECTED) && t->GetEffectDisplay2() != 0) return 0;
    if (!CanWeaponAttack(targetIndex, slot)) return 0;
    const i32 id = w->ID();
    const bool special =
        id == WEAPON_2121 || id == WEAPON_2122 || id == WEAPON_2316 || id == WEAPON_2321;
    if (special && (t->GetLayer() != 0 || (Weapon_Target_Mask(w) & Class_Bits(t)) == 0)) return 0;
    switch (id) {
        case WEAPON_2121:
            Fill(this, order, ORDER_SUMMON);
            break;
        case WEAPON_2122:
            Fill(this, order, ORDER_SPECIAL_2122);
            order->param1 = WEAPON_2122;
            break;
        case WEAPON_2316:
            Fill(this, order, ORDER_ATTACK_WEAPON);
            order->param1 = targetIndex;
            order->param2 = FindWeaponSlotById(WEAPON_2316);
            break;
        case WEAPON_2321:
            Fill(this, order, ORDER_FIRE_HERE);
            order->param1 = FindWeaponSlotById(WEAPON_2321);
            break;
        default:
            Fill(this, order, ORDER_ATTACK);
            order->param1 = targetIndex;
            order->param2 = slot;
            break;
    }
    return 1;
}
