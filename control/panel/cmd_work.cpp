// The work behind the production, summon, spell, change, research, upgrade
// and cancel buttons: the checks a press passes before its command is sent.
#include "control/panel/battle_panel.h"
#include "control/orders/cmd_issuers.h"
#include "control/panel/panel_cmd_hooks.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_commands_internal.h"
#include "control/select/unit_control.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "units/autoorder/auto_order.h"
#include "units/build/build_hooks.h"
#include "units/build/build_orders.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit_parts.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 MSG_NO_POPULATION = 28011;
constexpr i32 MSG_TOWERS_FULL = 28012;
constexpr i32 MSG_LARGE_FULL = 28013;
constexpr i32 MSG_NO_RESOURCES = 28014;
constexpr i32 MSG_NO_MANA = 28015;
constexpr i32 MSG_HERO_TAKEN = 28016;
constexpr i32 MSG_BUSY_PRODUCING = 28071;
constexpr i32 MSG_BUSY_PRODUCING_2 = 28131;
constexpr i32 MAX_QUEUED_OF_KIND = 4;  // more than this many queued: refused

// First effect mask: the work a unit is doing.
constexpr i32 WORK_MUTATING = 2048;
constexpr i32 WORK_CONSTRUCTING = 4096;
constexpr i32 WORK_CLONING = 0x4000;
constexpr i32 WORK_RESEARCHING = 0x8000;
constexpr i32 WORK_UPGRADING = 0x10000;
constexpr i32 WORK_CHANGING = 0x20000;
constexpr i32 WORK_PRODUCING = 0x40000;
constexpr i32 WORK_STEALING = 0x2000000;
constexpr i32 WORK_RECYCLING = 0x20000000;
constexpr i32 PENDING_BUILDER = 0x40;

constexpr i32 ORDER_STOP_RECYCLING = 6010;

// Kinds whose upgrade-to button places a new structure.
constexpr i32 CENTRE_KIND_1555 = 1555;
constexpr i32 PLACED_CHANGE = 1117;

constexpr i32 SPELL_OWN_MANA = 2034;
constexpr i32 SPELL_MINE = 2080;
constexpr i32 SPELL_SUMMON = 2121;
constexpr i32 SPELL_2122 = 2122;
constexpr i32 SPELL_2123 = 2123;
constexpr i32 SPELL_TELEPORT = 2262;
constexpr i32 SPELL_SDI = 2277;
constexpr i32 SPELL_2451 = 2451;
constexpr i32 SPELL_COPY = 2508;
// These go out at once on the press through IssueSelfMagic, without waiting for a map click.
constexpr i32 SELF_SPELLS[] = {2202, 2212, 2255, 2258, 2267, 2273, 2279, 2321, 2601};

constexpr i32 CANCEL_VOICE_SIDES_45 = 156;
constexpr i32 CANCEL_VOICE_SIDES_23 = 157;
constexpr i32 CANCEL_VOICE_SIDES_01 = 158;

// Callers use the result without testing it for null, so they rely on the error report not
// returning. The range is tested before the table is read, and a missing table counts as an empty
// slot.
K2Object* Unit_Or_Fatal(i32 unitIndex, i32 id, const char* where) {
    K2Object* unit =
        unitIndex >= 0 && unitIndex < _gMaxInstances && InstTbl ? InstTbl[unitIndex] : nullptr;
    if (!unit)
        Report_System_Error(20000, "Index2Ptr ERROR in %s( %d, %d )\n", where, unitIndex, id);
    return unit;
}

// The team's limit for one more of the id: false when it is full, with the
// message of the limit (the large-monster one only for summons).
bool Limit_Allows(i32 team, i32 id, bool summon) {
    // A positive answer lets the unit through, while 0, -1 and -2 refuse it; without the hook the
    // answer is 1. For plain production a -2 is refused with no message.
    const i32 room = Build_Hooks.checkUnitLimit ? Build_Hooks.checkUnitLimit(team, id) : 1;
    if (room == 0) Panel_Show_Message(MSG_NO_POPULATION);
    if (room == -1) Panel_Show_Message(MSG_TOWERS_FULL);
    if (room == -2 && summon) Panel_Show_Message(MSG_LARGE_FULL);
    return room > 0;
}

// Asks through the hook whether the team holds all three costs of the definition; with no hook
// installed the answer is yes.
bool Team_Can_Pay(i32 team, const ObjectDef* def) {
    return !Unit_Place_Hooks.hasResources ||
           Unit_Place_Hooks.hasResources(team, def->GetKiCost(), def->GetOreCost(),
                                         def->GetFoodCost()) != 0;
}

// A hero still in production counts as taken, so a second summon is refused before the first one
// is finished.
bool Team_Has_Or_Makes_Hero(i32 team, i32 id) {
    return (Build_Hooks.teamHasUnitType && Build_Hooks.teamHasUnitType(team, id)) ||
           (Build_Hooks.heroInProductionHas && Build_Hooks.heroInProductionHas(team, id));
}

// Shared by plain production and summoning; summon adds the hero test, the large-monster message
// and its own error text. The first refusal returns 0, so one press shows at most one message.
i32 Produce(i32 unitIndex, i32 id, bool summon) {
    K2Object* unit = Unit_Or_Fatal(unitIndex, id, "ProduceUnit");
    const i32 team = unit->GetTeam();
    if (!Limit_Allows(team, id, summon)) return 0;
    const ObjectDef* def = Find_Definition(id);
    if (!def) {
        if (summon) Report_System_Error(220000, "Load_Defifnition( %d ) ERROR in HDL_Summon\n", id);
        Report_System_Error(200008, "Load_Defifnition( %d ) ERROR in ProduceUnit\n", id);
    }
    if (summon && IsHeroKind(id) && Team_Has_Or_Makes_Hero(team, id)) {
        Panel_Show_Message(MSG_HERO_TAKEN);
        return 0;
    }
    if (!Team_Can_Pay(team, def)) {
        Panel_Show_Message(MSG_NO_RESOURCES);
        return 0;
    }
    // The last three digits of the id decide, so 1117 is judged as 117. A structure goes to
    // placement with its cost already tested; no produce order is issued here and the queue limit
    // does not apply.
    if (id % 1000 >= FIRST_STRUCTURE_IN_THOUSAND) {
        if (Panel_Cmd_Hooks.startStructurePlacement)
            Panel_Cmd_Hooks.startStructurePlacement(unit, id);
        return 1;
    }
    // With four of the kind queued, 4 > 4 is false and a fifth is ordered; with five the press is
    // refused without a message.
    if (unit->ProducerCountQueued(id) > MAX_QUEUED_OF_KIND) return 0;
    return Panel_Issue_For_Unit(unit, ORDER_PRODUCE, id);
}

// Research and upgrade: the definition's cost, then the command.
i32 Start_Tech(i32 unitIndex, i32 id, i32 code, const char* where) {
    K2Object* unit = Unit_Or_Fatal(unitIndex, id, where);
    const ObjectDef* def = Find_Definition(id);
    // An id with no definition is refused quietly here, where Produce treats it as a fatal error.
    if (!def) return 0;
    if (!Team_Can_Pay(unit->GetTeam(), def)) {
        Panel_Show_Message(MSG_NO_RESOURCES);
        return 0;
    }
    return Panel_Issue_For_Unit(unit, code, id);
}

// The whole selection is asked, so one unit with enough mana will do, even when the unit given to
// Panel_CastSpell has less. Empty slots are skipped.
bool Any_Caster_Has_Mana(i32 cost) {
    for (K2Object* u : Unit_Control.selected)
        if (u && u->GetMP() >= cost) return true;
    return false;
}

bool Is_Self_Spell(i32 spellId) {
    for (i32 s : SELF_SPELLS)
        if (s == spellId) return true;
    return false;
}

// Without the hook the side counts as 0, and any number outside 2 to 5 also gets the voice of
// sides 0 and 1.
i32 Cancel_Voice() {
    const i32 side = Panel_Cmd_Hooks.localSide ? Panel_Cmd_Hooks.localSide() : 0;
    if (side == 4 || side == 5) return CANCEL_VOICE_SIDES_45;
    if (side == 2 || side == 3) return CANCEL_VOICE_SIDES_23;
    return CANCEL_VOICE_SIDES_01;
}

}  // namespace

i32 ProduceUnit(i32 unitIndex, i32 id) {
    return Produce(unitIndex, id, false);
}

i32 HDL_Summon(i32 unitIndex, i32 id) {
    return Produce(unitIndex, id, true);
}

i32 CancelProduceUnit(i32 unitIndex, i32 id) {
    K2Object* unit = Unit_Or_Fatal(unitIndex, id, "CancelProduceUnit");
    if (unit->ProducerCountQueued(id) == 0) return 0;
    return Panel_Issue_For_Unit(unit, ORDER_CANCEL_PRODUCE, id);
}

i32 Panel_CastSpell(i32 unitIndex, i32 spellId) {
    // Target bits are added with OR, so the old ones go first; otherwise two commands could wait
    // for the same map click. They stay cleared when the cast is refused below.
    Panel_ClearUpdateFlags();
    K2Object* unit = Unit_Or_Fatal(unitIndex, spellId, "Panel_CastSpell");
    const ObjectDef* spell = Find_Definition(spellId);
    if (!spell) return 0;
    const i32 cost = spell->GetManaCost();
    if (!Any_Caster_Has_Mana(cost)) {
        Panel_Show_Message(MSG_NO_MANA);
        return 0;
    }
    switch (spellId) {
        case SPELL_OWN_MANA:
            // The test above passed if any selected unit had the mana; this spell also needs it in
            // the given unit itself.
            if (unit->GetMP() >= cost) return 1;
            Panel_Show_Message(MSG_NO_MANA);
            return 0;
        case SPELL_MINE:
            Panel_SetUpdateFlags(TC_SPELL_2080);
            return 1;
        case SPELL_SUMMON:
            IssueOrder6008();
            return 1;
        case SPELL_2122:
            IssueOrder5012(spellId);
            return 1;
        case SPELL_2123:
            Panel_SetUpdateFlags(TC_SPELL_2123);
            return 1;
        case SPELL_TELEPORT:
            Panel_SetUpdateFlags(TC_SPELL_2262);
            return 1;
        case SPELL_2451:
            Panel_SetUpdateFlags(TC_SPELL_2451);
            return 1;
        case SPELL_COPY:
            Panel_SetUpdateFlags(TC_SPELL_2508);
            return 1;
        default:
            break;
    }
    if (Is_Self_Spell(spellId)) {
        IssueSelfMagic(spellId);
        return 1;
    }
    if (spellId == SPELL_SDI && !CanTeamMake(unit->GetTeam(), spellId)) return 0;
    // TC_SPELL does not tell which spell is waiting, so its id has to be kept beside it.
    Unit_Control.pendingOrderId = spellId;
    Panel_SetUpdateFlags(TC_SPELL);
    return 1;
}

i32 Panel_ChangeKind(i32 unitIndex, i32 id) {
    K2Object* unit = Unit_Or_Fatal(unitIndex, id, "Panel_ChangeKind");
    // Tested before the production check, so placing one of these two may start while the unit is
    // producing; other changes are refused then.
    if (id == CENTRE_KIND_1555 || id == PLACED_CHANGE) {
        if (Panel_Cmd_Hooks.startStructurePlacement)
            Panel_Cmd_Hooks.startStructurePlacement(unit, id);
        return 1;
    }
    if (unit->TestEffect(WORK_PRODUCING, 0)) {
        Panel_Show_Message(MSG_BUSY_PRODUCING);
        Panel_Show_Message(MSG_BUSY_PRODUCING_2);
        return 0;
    }
    IssueChangeKind(id);
    return 1;
}

i32 Panel_Research(i32 unitIndex, i32 id) {
    return Start_Tech(unitIndex, id, ORDER_RESEARCH, "Panel_Research");
}

i32 Panel_Upgrade(i32 unitIndex, i32 id) {
    return Start_Tech(unitIndex, id, ORDER_UPGRADE, "Panel_Upgrade");
}

// Ends one thing per press, the first that matches in the order below: a placement in progress,
// production, then the other kinds of work. The result is 1 even when nothing matched.
i32 Panel_CancelWork(i32 unitIndex, i32 value) {
    Panel_Play_Sound(Cancel_Voice());
    Panel_ClearUpdateFlags();
    K2Object* unit = Unit_Or_Fatal(unitIndex, value, "Panel_CancelWork");
    // While the builder is still choosing a place there is no work to stop, so the hooks end the
    // placement and its range display and no order is sent from here.
    if (unit->TestPendingEffect(PENDING_BUILDER) && Panel_Cmd_Hooks.isPlacementBuilder &&
        Panel_Cmd_Hooks.isPlacementBuilder(unit)) {
        if (Panel_Cmd_Hooks.clearPlacement) Panel_Cmd_Hooks.clearPlacement();
        if (Panel_Cmd_Hooks.endBuildRangeDisplay) Panel_Cmd_Hooks.endBuildRangeDisplay();
        return 1;
    }
    if (unit->TestEffect(WORK_PRODUCING, 0)) {
        auto* producer = static_cast<Producer*>(unit->GetProducer());
        // Only hero buildings have their current product cancelled from this button. For other
        // producers the press ends here with no order, and the work tests below are not reached.
        if (IsHeroBuilding(unit->ID()) && producer)
            CancelProduceUnit(unitIndex, producer->CurrentId());
        return 1;
    }
    // The tests form one chain, so a unit that passes two of them loses only the work listed
    // earlier, such as research before upgrade.
    if (unit->TestEffect(WORK_RESEARCHING, 0)) {
        Panel_Issue_For_Unit(unit, ORDER_CANCEL_RESEARCH, value);
    } else if (unit->TestEffect(WORK_UPGRADING, 0)) {
        Panel_Issue_For_Unit(unit, ORDER_CANCEL_UPGRADE, value);
    } else if (unit->TestEffect(WORK_MUTATING, 0)) {
        IssueOrder6006(value);
    } else if (unit->TestEffect(WORK_STEALING, 0)) {
        IssueOrder5011();
    } else if (unit->TestEffect(WORK_RECYCLING, 0)) {
        Panel_Issue_For_Unit(unit, ORDER_STOP_RECYCLING, value);
    } else if (unit->TestEffect(WORK_CLONING, 0)) {
        IssueOrder6001(value);
    } else if (unit->TestEffect(WORK_CONSTRUCTING | WORK_CHANGING, 0)) {
        // Construction and change share this order, which takes the unit's own id and not the
        // value of the button.
        IssueOrder5018(unit->ID());
    }
    return 1;
}
