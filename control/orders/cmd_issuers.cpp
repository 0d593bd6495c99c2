/*
 * Turns panel commands into one pending command for each selected unit. Most issuers call
 * Issue_For_Selection with a code and a small function that fills in the parameters and returns
 * false for a unit that should get nothing. The cloak toggle runs its own loop over Unit_Control
 * instead, because its code differs from unit to unit. Issuers that can refuse a unit for lack of
 * mana or resources note it during the pass and show one message afterwards. EnterAttackMode
 * issues nothing and only sets a panel flag.
 */
#include "control/orders/cmd_issuers.h"

#include <climits>
#include <iterator>

#include "control/orders/orders_internal.h"
#include "control/panel/battle_panel.h"
#include "core/defs/definitions.h"
#include "units/unit/unit_place_hooks.h"

namespace {

// The first two constants are message numbers, not command codes.
constexpr i32 SELF_MAGIC_NO_MANA = 28015;
constexpr i32 CHANGE_CANNOT_PAY = 28014;
constexpr i32 CLOAKED = 2;                 // first effect mask
constexpr i32 FLYING = 0x10000;            // second effect mask
constexpr i32 CAN_DROP_WEAPON = 0x100000;  // property flags
constexpr i32 NO_CLOAK_KIND = 1022;        // cannot cloak before level 1
constexpr i32 CLOAK_FOREVER = INT_MAX;
// Kinds a unit changes into without paying for them.
constexpr i32 UNPAID_CHANGES[] = {1024, 1026, 1109, 1116, 1117, 1126, 1127,
                                  1129, 1135, 1518, 1529, 1535, 1555};

// For commands that need only their code: no selected unit is turned down here and no parameter is
// set.
void Issue_Plain(i32 code, AfterIssue after) {
    Issue_For_Selection(code, after, [](K2Object*, Cmd&) { return true; });
}

// Gives every unit the same value in param1.
void Issue_With_Value(i32 code, i32 value, AfterIssue after) {
    Issue_For_Selection(code, after, [value](K2Object*, Cmd& c) {
        c.param1 = value;
        return true;
    });
}

bool Listed(const i32* begin, const i32* end, i32 id) {
    for (const i32* p = begin; p != end; ++p)
        if (*p == id) return true;
    return false;
}

}  // namespace

void IssueToSelected6012() {
    Issue_Plain(6012, NO_STEP);
}
void IssueOrder6011() {
    Issue_Plain(6011, NO_STEP);
}
void IssueOrder6006(i32 value) {
    Issue_With_Value(6006, value, NO_STEP);
}
void IssueOrder6001(i32 value) {
    Issue_With_Value(6001, value, NO_STEP);
}
// param1 is the unit's own ID, so a mixed selection sends different values under one code.
void IssueOrder5011() {
    Issue_For_Selection(5011, NO_STEP, [](K2Object* unit, Cmd& c) {
        c.param1 = unit->ID();
        return true;
    });
}
void IssueOrder5018(i32 value) {
    Issue_With_Value(5018, value, NO_STEP);
}
void IssueOrder5012(i32 value) {
    Issue_With_Value(5012, value, NO_STEP);
}
void IssueOrder6008() {
    Issue_Plain(6008, NO_STEP);
}
void IssueOrder6009() {
    Issue_Plain(6009, NO_STEP);
}
void IssueOrder6013() {
    Issue_Plain(6013, CLEAR_MODE);
}
void IssueOrder6014() {
    Issue_Plain(6014, CLEAR_MODE);
}
void IssueOrder6015() {
    Issue_Plain(6015, CLEAR_MODE);
}
void IssueOrder6016() {
    Issue_Plain(6016, CLEAR_MODE);
}
void IssueOrder6019() {
    Issue_Plain(6019, CLEAR_MODE);
}
void IssueOrder6020() {
    Issue_Plain(6020, NO_STEP);
}
void IssueOrder6021() {
    Issue_Plain(6021, NO_STEP);
}

// Units with the FLYING effect are left out. The mask goes in the second argument of TestEffect,
// whereas CLOAKED belongs in the first. The result is 1 even if no unit qualified.
i32 IssueOrder6023() {
    Issue_For_Selection(6023, NO_STEP,
                        [](K2Object* unit, Cmd&) { return unit->TestEffect(0, FLYING) == 0; });
    return 1;
}

i32 IssueOrder6024() {
    Issue_Plain(6024, NO_STEP);
    return 1;
}

// The command carries the local team's number, read once before the pass. Only units whose flags
// include CAN_DROP_WEAPON are accepted.
i32 IssueToSelected6018() {
    const u8 local = static_cast<u8>(Orders_Local_Team());
    Issue_For_Selection(6018, NO_STEP, [local](K2Object* unit, Cmd& c) {
        c.team = local;
        return (unit->GetFlags() & CAN_DROP_WEAPON) != 0;
    });
    return 1;
}

void IssueUnloadOne(i32 typeId) {
    Issue_With_Value(5021, typeId, MODE_AND_EVENT);
}

// Each unit is judged separately, so one call can uncloak some units and cloak others.
void IssueCloakToggle() {
    for (i32 i = 0; i < MAX_SELECTED; ++i) {
        K2Object* unit = Unit_Control.selected[i];
        Cmd& c = Unit_Control.pending[i];
        // Cleared before the null test, so that an empty selection slot cannot keep a command from
        // an earlier order.
        ClearCmd(&c);
        if (!unit) continue;
        c.executeTick = Net_Get_Execute_Frame();
        c.team = static_cast<u8>(unit->GetTeam());
        c.unit = unit->InstanceIndex();
        // Tested before the kind and level, so a cloaked unit can uncloak whatever its kind. A
        // level-0 unit of kind 1022 that is not cloaked matches neither branch and gets no code.
        if (unit->TestEffect(CLOAKED, 0)) {
            c.code = 6007;
        } else if (unit->ID() != NO_CLOAK_KIND || unit->GetLevel() != 0) {
            c.code = 5010;
            c.param1 = CLOAK_FOREVER;
        }
    }
    FilterUserCmdAndIssue();
    Panel_ClearUpdateFlags();
}

// An unknown spell id gives a cost of 0, but the pass then rejects every unit and shows no
// message.
void IssueSelfMagic(i32 spellId) {
    ObjectDef* spell = Find_Definition(spellId);
    const i32 cost = spell ? spell->GetManaCost() : 0;
    bool shortOfMana = false;
    Issue_For_Selection(5013, NO_STEP, [&](K2Object* unit, Cmd& c) {
        c.param1 = unit->FindWeaponSlotById(spellId);
        if (!spell || c.param1 == -1) return false;
        // Mana equal to the cost is enough: with a cost of 50, a unit with 50 passes and one with
        // 49 is refused. Units without the spell were rejected above and do not trigger the
        // message.
        if (unit->GetMP() < cost) {
            shortOfMana = true;
            return false;
        }
        return true;
    });
    // Shown once however many units were short, even if others did cast.
    if (shortOfMana) Orders_Message(SELF_MAGIC_NO_MANA);
}

void IssueChangeKind(i32 id) {
    ObjectDef* target = Find_Definition(id);
    const bool unpaid = Listed(std::begin(UNPAID_CHANGES), std::end(UNPAID_CHANGES), id);
    bool refused = false;
    Issue_For_Selection(5000, CLEAR_MODE, [&](K2Object* unit, Cmd& c) {
        c.param1 = id;
        // The price is not checked for a listed kind, for an id without a definition, or while no
        // resource hook is installed; the command is issued in those cases.
        if (unpaid || !target || !Unit_Place_Hooks.hasResources) return true;
        // Asked for each unit with its own team and the price of a single change.
        if (Unit_Place_Hooks.hasResources(unit->GetTeam(), target->GetKiCost(),
                                          target->GetOreCost(), target->GetFoodCost()))
            return true;
        refused = true;
        return false;
    });
    if (refused) Orders_Message(CHANGE_CANNOT_PAY);
}

void EnterAttackMode() {
    // The flag is what puts the panel in attack mode; with nothing selected the mode is not
    // entered.
    if (GetSelectedCount() > 0) Panel_SetUpdateFlags(TC_ATTACK);
}
