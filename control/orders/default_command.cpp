// The right click's default command of each selected unit, and the attack
// of the attack mode: the pending commands they fill and their result.
#include "control/orders/map_clicks.h"
#include "control/orders/orders_hooks.h"
#include "control/orders/orders_internal.h"
#include "control/orders/point_issuers.h"
#include "control/panel/battle_panel.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "units/unit/player_attack_query.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 MSG_REFUSED_TARGET = 28061;
constexpr i32 ORDER_ATTACK_CODE = 2000;
constexpr i32 ORDER_MOVE_CODE = 3000;
constexpr i32 ORDER_ATTACK_MOVE = 3004;
constexpr i32 ORDER_ATTACK_PLACE = 12000;
constexpr i32 ORDER_5003 = 5003;
constexpr i32 ORDER_FOLLOW_TO = 8001;
constexpr i32 NEVER_ATTACKS_KIND = 1536;
constexpr i32 GROUND_TARGETS_BIT = 0x40;
// Codes on an object that make the click an attack for the cursor.
constexpr i32 ACTS_ON_OBJECT[] = {2000, 4001, 4002, 4003, 4004, 4006, 4007,
                                  4010, 4011, 4014, 4015, 4016, 5003, 8001};

// A linear search is enough for this short list. Code 8001 is in it, so following an object also
// counts as acting on it.
bool Acts_On_Object(i32 code) {
    for (i32 c : ACTS_ON_OBJECT)
        if (c == code) return true;
    return false;
}

// Clears every slot, including those of empty selection places, so units skipped later hold no old
// command.
void Clear_Pending() {
    for (Cmd& c : Unit_Control.pending) ClearCmd(&c);
}

i32 Default_On_Object(K2Object* object, i32 allowMessage) {
    Clear_Pending();
    // One selected unit that is not the player's own cancels the default command for the whole
    // selection, and the pending commands stay cleared.
    for (K2Object* unit : Unit_Control.selected)
        if (unit && !Is_Own(unit)) return 0;
    i32 result = 0;
    bool refused = false;
    for (i32 i = 0; i < MAX_SELECTED; ++i) {
        K2Object* unit = Unit_Control.selected[i];
        if (!unit) continue;
        Cmd& c = Unit_Control.pending[i];
        // The unit picks its own order for this object, so a mixed selection may end up with
        // different codes. The tests below read the code from the command just addressed.
        Orders_Address(c, unit, unit->GetDefaultOrder(object, 0));
        if (c.code == ORDER_ATTACK_CODE) {
            c.param1 = object->InstanceIndex();
            c.param2 = unit->GetCurrentWeaponIndex();
        } else if (c.code == ORDER_5003) {
            // This order names the object's kind, not the particular instance as the others do.
            c.param1 = object->ID();
        } else {
            c.param1 = object->InstanceIndex();
            // The position is copied as it is now, in addition to the object's index.
            if (c.code == ORDER_FOLLOW_TO) {
                i16 at[3] = {};
                object->GetPosition(at);
                c.x = at[0];
                c.y = at[1];
                c.z = at[2];
            }
        }
        // One acting unit is enough. If one unit gets 4001 and another gets 0, the result is 2000,
        // while the pending commands keep their own codes.
        if (Acts_On_Object(c.code)) result = ORDER_ATTACK_CODE;
        // Having no order for an allied object is not a refusal, so it brings no message.
        if (c.code == 0 && !Team_IsAllied(unit->GetTeam(), object->GetTeam())) refused = true;
    }
    if (refused && allowMessage) Orders_Message(MSG_REFUSED_TARGET);
    return result;
}

i32 Default_On_Ground(u32 point) {
    Clear_Pending();
    i32 result = 0;
    for (i32 i = 0; i < MAX_SELECTED; ++i) {
        K2Object* unit = Unit_Control.selected[i];
        if (!unit) continue;
        Cmd& c = Unit_Control.pending[i];
        i16 x = 0, y = 0, z = 0;
        // The ground point is worked out per unit and may differ from the clicked one. A unit
        // without one keeps its cleared command.
        if (!Orders_Ground_For(unit, point, &x, &y, &z)) continue;
        Orders_Address(c, unit, unit->GetDefaultGroundOrder(Pack_XY(x, y), z, 0));
        c.x = x;
        c.y = y;
        c.z = z;
        if (c.code == ORDER_ATTACK_CODE) c.param2 = unit->GetCurrentWeaponIndex();
        // Only a move is reported. If the units' orders have other codes the result is 0, though
        // their pending commands are filled.
        if (c.code == ORDER_MOVE_CODE) result = ORDER_MOVE_CODE;
    }
    return result;
}

// Looks only at the weapon in slot 0; an id without a definition counts as unable to hit the
// ground.
bool Hits_The_Ground(K2Object* unit) {
    const ObjectDef* weapon = Find_Definition(unit->GetWeaponIdAt(0));
    return weapon && (weapon->GetTargetMask() & GROUND_TARGETS_BIT) != 0;
}

i32 Attack_Object(K2Object* object, i32 fromMiniMap) {
    Clear_Pending();
    i32 result = 0;
    bool refused = false;
    for (i32 i = 0; i < MAX_SELECTED; ++i) {
        K2Object* unit = Unit_Control.selected[i];
        // Units of this kind are passed over without counting as a refusal.
        if (!unit || unit->ID() == NEVER_ATTACKS_KIND) continue;
        const bool able =
            Player_Can_Attack(unit, ORDER_ATTACK_CODE, object, unit->GetCurrentWeaponIndex()) != 0;
        // Without an installed hook no target counts as shielded.
        const bool shielded = Orders_Hooks.attackShielded &&
                              Orders_Hooks.attackShielded(object->GetTeam(), unit->GetTeam());
        if (!able || shielded) {
            refused = true;
            continue;
        }
        Cmd& c = Unit_Control.pending[i];
        Orders_Address(c, unit, ORDER_ATTACK_CODE);
        c.param1 = object->InstanceIndex();
        result = ORDER_ATTACK_CODE;
    }
    // Some units may attack while others are refused, and the message appears even then. Orders
    // from the minimap stay silent.
    if (refused && !fromMiniMap) Orders_Message(MSG_REFUSED_TARGET);
    return result;
}

i32 Attack_Ground(u32 point, i32 fromMiniMap) {
    Clear_Pending();
    bool any = false;
    for (i32 i = 0; i < MAX_SELECTED; ++i) {
        K2Object* unit = Unit_Control.selected[i];
        if (!unit) continue;
        Cmd& c = Unit_Control.pending[i];
        i16 x = 0, y = 0, z = 0;
        if (!Orders_Ground_For(unit, point, &x, &y, &z)) continue;
        i32 code = unit->GetDefaultGroundOrder(Pack_XY(x, y), z, 0);
        // A plain move turns into 3004 in attack mode. The next test can still override it: a unit
        // whose order is 3000 gets 12000 if its weapon's target mask has bit 0x40, and 3004 if
        // not.
        if (code == ORDER_MOVE_CODE) code = ORDER_ATTACK_MOVE;
        if (Hits_The_Ground(unit)) code = ORDER_ATTACK_PLACE;
        // Other orders the unit might choose for this ground are dropped.
        if (code != ORDER_ATTACK_MOVE && code != ORDER_ATTACK_PLACE) continue;
        Orders_Address(c, unit, code);
        c.x = x;
        c.y = y;
        c.z = z;
        any = true;
    }
    if (!any) return 0;
    if (!fromMiniMap) ShowTargetMarker(point);
    // Returned whenever any unit got a command, even if all of them got 12000.
    return ORDER_ATTACK_MOVE;
}

}  // namespace

OrdersHooks Orders_Hooks;

// The object decides the path; the point is used only when there is none, and allowMessage matters
// only when there is one.
i32 DefaultCommand(u32 point, K2Object* object, i32 allowMessage) {
    return object ? Default_On_Object(object, allowMessage) : Default_On_Ground(point);
}

i32 AttackCommand(u32 point, K2Object* object, i32 fromMiniMap) {
    return object ? Attack_Object(object, fromMiniMap) : Attack_Ground(point, fromMiniMap);
}

void IssueAttackAt(u32 point, i32 fromMiniMap) {
    // From the minimap no object is looked up, so the order goes to the ground at that point. The
    // result is not needed, as the pending commands carry the order.
    AttackCommand(point, fromMiniMap ? nullptr : Orders_Object_At(point, true), fromMiniMap);
    FilterUserCmdAndIssue();
    // Ends the attack mode even when no unit could take the order.
    Panel_ClearUpdateFlags();
}
