// A hero switching its weapon (5005) and changing its mode (5006), each
// with the immediate part the delivery runs first, and the places of the
// repair, conversion and hero orders in the dispatch table.
#include "units/orders/hero_orders.h"

#include "core/defs/object_def.h"
#include "core/object/cmd.h"
#include "core/tables/game_tables.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"
#include "units/orders/order_handlers.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/work/work_orders.h"
#include "units/worker/worker.h"
#include "world/world_hooks.h"

namespace {

template <i32 (Unit::*Handler)()>
i32 Run_Hero_Order(Unit* u) {
    return (u->*Handler)();
}

struct HeroHandlerEntry {
    i32 code;
    OrderHandler handler;
};

constexpr HeroHandlerEntry HERO_HANDLERS[] = {
    {ORDER_CONVERT, Run_Hero_Order<&Unit::CmdConvert>},
    {ORDER_REPAIR, Run_Hero_Order<&Unit::CmdRepair>},
    {ORDER_SWITCH_WEAPON, Run_Hero_Order<&Unit::CmdSwitchWeapon>},
    {ORDER_CHANGE_MODE, Run_Hero_Order<&Unit::CmdChangeMode>},
    {ORDER_CANCEL_EFFECT, Run_Hero_Order<&Unit::CmdCancelEffect>},
};

struct SoundAndEffect {
    i32 sound, effect;
};

void Play_And_Show(Unit* u, SoundAndEffect s) {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(s.sound, u);
    Show_Effect_Code(u, s.effect);
}

// A weapon switch sounds and shows by the unit's tribe.
void Switch_Sound(Unit* u) {
    switch (GetTribeById(u->ID())) {
        case 1:
            Play_And_Show(u, {401, 1});
            return;
        case 2:
            Play_And_Show(u, {402, 2});
            return;
        default:
            Play_And_Show(u, {403, 3});
    }
}

// A change of mode sounds and shows by the hero's kind.
void Mode_Sound(Unit* u) {
    const i32 kind = u->ID();
    if (kind >= 1027 && kind <= 1045)
        Play_And_Show(u, {404, 4});
    else if (kind >= 1003 && kind <= 1018)
        Play_And_Show(u, {405, 5});
    else
        Play_And_Show(u, {406, 6});
}

WorkOrder* Change_Work(Unit* u) {
    return static_cast<WorkOrder*>(u->GetChangeLevel());
}

// A unit waiting on a change of mode it cannot make has nothing that would
// run its handler again: the idle task's order watch does, once another
// order replaces it.
void Watch_For_Orders(Unit* u, i32 on) {
    if (u->GetLinkObject() && Move_Order_Hooks.setStandFlag) Move_Order_Hooks.setStandFlag(u, on);
}

}  // namespace

i32 Register_Hero_Orders() {
    for (const HeroHandlerEntry& e : HERO_HANDLERS)
        if (!Set_Order_Handler(e.code, e.handler)) return 0;
    return 1;
}

i32 Unit::PreSwitchWeapon(const Cmd* c) {
    if (IsHero() && c->param1 != 0) return 0;
    Switch_Sound(this);
    if (c->team != Local_Team()) Panel_Event_If_Selected(this, PANEL_UNIT_CHANGED);
    return 1;
}

i32 Unit::CmdSwitchWeapon() {
    Switch_Sound(this);
    EquipWeaponById(currentOrder.param1);
    End_Order_Now();
    Panel_Event_If_Selected(this, PANEL_UNIT_CHANGED);
    return 1;
}

i32 Unit::PreChangeMode(const Cmd* c) {
    if (!IsHero()) return 0;
    Mode_Sound(this);
    SetMode(c->param1);
    Panel_Event_If_Selected(this, PANEL_UNIT_CHANGED);
    return 1;
}

// Once the change has begun the unit takes no commands; a change that ends
// any other way than by its work being done gives it back to its player.
void Unit::Leave_Mode_Change() {
    if (orderPhase != 2) return;
    ClearEffect(static_cast<i32>(EFFECT_CHANGING_MODE), 0);
    Select();
    Watch_For_Orders(this, 0);
}

i32 Unit::CmdChangeMode() {
    const i32 mode = currentOrder.param1;
    if (newOrder) {
        Leave_Mode_Change();
        orderPhase = 0;
        if (holdCount == 0) EndOrder();
        return 1;
    }
    if (static_cast<u8>(mode) == heroMode) {
        Leave_Mode_Change();
        End_Unless_Held();
        Panel_Event_If_Selected(this, PANEL_UNIT_CHANGED);
        return 1;
    }
    const bool hero = IsHero() != 0;
    if (orderPhase == 1) {
        orderPhase = 2;
        if (hero && !(Change_Work(this) && Change_Work(this)->Start(0))) {
            newOrder = 1;
            if (holdCount != 0) return 0;
            End_Order_Now();
            return 1;
        }
        Deselect();
        if (hero) {
            SetEffect(static_cast<i32>(EFFECT_CHANGING_MODE), 0);
            Mode_Sound(this);
        } else {
            Watch_For_Orders(this, 1);
        }
        return 1;
    }
    WorkOrder* change = Change_Work(this);
    if (!hero || (change && change->GetState() != WORK_IDLE)) return 1;
    ClearEffect(static_cast<i32>(EFFECT_CHANGING_MODE), 0);
    Select();
    newOrder = 1;
    SetMode(mode);
    if (holdCount != 0) return 0;
    End_Order_Now();
    Panel_Event_If_Selected(this, PANEL_UNIT_CHANGED);
    return 1;
}
