// The command buttons of the selection: each acts on a press (code 6) while
// a unit is selected, sends its command or sets the order that waits for a
// map target, and leaves the page and flags for the rebuild after the press.
// The type-icon and cargo buttons carry the definition id as their value.
#include "control/panel/battle_panel.h"
#include "control/orders/cmd_issuers.h"
#include "control/panel/panel_commands.h"
#include "control/panel/panel_commands_internal.h"
#include "control/select/unit_control.h"
#include "core/defs/definitions.h"
#include "core/object/k2object.h"
#include "ui/controls/control.h"
#include "units/build/build_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 ORDER_SELL = 6002;
constexpr i32 KI_TO_ORE = 20500;
constexpr i32 ORE_TO_KI = 20501;
constexpr i32 EXCHANGE_PRICE = 200;
constexpr i16 DESELECT_MODIFIERS = 0x30;

i32 Value_Of(const Control* control) {
    return static_cast<i32>(control->value);
}

// Sets the target-command word to one order.
void Wait_For_Target(i32 bit) {
    Panel_ClearUpdateFlags();
    Panel_SetUpdateFlags(bit);
}

// A check only: nothing is deducted here. With the hook empty, the team counts as able to pay.
bool Team_Holds(K2Object* unit, i32 ki, i32 ore, i32 food) {
    return !Unit_Place_Hooks.hasResources ||
           Unit_Place_Hooks.hasResources(unit->GetTeam(), ki, ore, food) != 0;
}

// Production and summoning: the right button (or the modifiers) cancels one.
i32 Produce_Press(const InputEvent* event, Control* control, i32 code, i32 site,
                  i32 (*order)(i32, i32)) {
    if (code != CODE_ACTIVATED) return 1;
    K2Object* unit = Panel_First_Unit(site);
    if (!unit) return 1;
    const i32 id = Value_Of(control);
    // Tested before the order, so a cancelling press never also produces. It returns to page 0
    // whatever the cancel call reports.
    if (Panel_Cancel_Press(event)) {
        CancelProduceUnit(unit->InstanceIndex(), id);
        Panel_After_Press(0, false, false, KEEP);
        return 1;
    }
    const i32 done = order(unit->InstanceIndex(), id);
    // Page 1 follows only an accepted order for a structure. Id 1501 leaves 501 and gives page 1;
    // id 1101 leaves 101 and gives page 0, as does a refused order.
    Panel_After_Press(done && id % 1000 >= FIRST_STRUCTURE_IN_THOUSAND ? 1 : 0, false, false, KEEP);
    return 1;
}

}  // namespace

// Checks the press and the selection, then runs the body with the first
// selected unit.
#define PANEL_UNIT_PRESS(SITE)               \
    if (code != CODE_ACTIVATED) return 1;    \
    K2Object* unit = Panel_First_Unit(SITE); \
    if (!unit) return 1;                     \
    (void)unit;                              \
    (void)event;                             \
    (void)control

i32 Btn_Patrol(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_PATROL);
    Wait_For_Target(TC_PATROL);
    Panel_After_Press(0, false, false, KEEP);
    return 1;
}

i32 Btn_HoldPosition(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_HOLD);
    // Sends the same order as Btn_Stop first and order 6011 after it. Clearing the flags at the
    // end drops an order that was still waiting for its target.
    IssueToSelected6012();
    IssueOrder6011();
    Panel_ClearUpdateFlags();
    return 1;
}

// Goes to the first selected unit alone, with the control's value as parameter, and leaves page
// and rebuild flags untouched.
i32 Btn_Sell(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_SELL);
    Panel_Issue_For_Unit(unit, ORDER_SELL, Value_Of(control));
    return 1;
}

// Shows page 1 while the order waits for its target, where Btn_Patrol goes to page 0 and raises no
// flag.
i32 Btn_RallyPoint(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_RALLY);
    Wait_For_Target(TC_RALLY);
    Panel_After_Press(1, true, false, KEEP);
    return 1;
}

i32 Btn_Stop(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_STOP);
    IssueToSelected6012();
    Panel_ClearUpdateFlags();
    return 1;
}

i32 Btn_Cancel(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_CANCEL);
    // The result is not looked at: the panel returns to page 0 and is rebuilt even when there was
    // nothing to cancel.
    Panel_CancelWork(unit->InstanceIndex(), Value_Of(control));
    Panel_After_Press(0, true, false, KEEP);
    return 1;
}

// Also reached from Btn_Spell when a hero's panel is off page 0. The control's value becomes the
// parameter of the switch order.
i32 Btn_HeroWeapon(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_HERO_WEAPON);
    Panel_Issue_For_Unit(unit, ORDER_SWITCH_WEAPON, Value_Of(control));
    Panel_After_Press(0, true, false, KEEP);
    return 1;
}

// Works like Btn_HeroWeapon with the mode order, but does not raise the button flag itself.
i32 Btn_HeroArmour(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_HERO_ARMOUR);
    Panel_Issue_For_Unit(unit, ORDER_CHANGE_MODE, Value_Of(control));
    Panel_After_Press(0, false, false, KEEP);
    return 1;
}

i32 Btn_BuildBridge(const InputEvent*, Control*, i32) {
    return 1;
}

i32 Btn_Stealth(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_STEALTH);
    IssueCloakToggle();
    Panel_After_Press(KEEP, true, false, KEEP);
    return 1;
}

// The value is the kind's id that Place_Cargo stored in the icon, so one press unloads by kind.
// Page and flags stay as they are.
i32 Btn_CargoType(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_CARGO);
    IssueUnloadOne(Value_Of(control));
    return 1;
}

i32 Btn_UnloadAll(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_UNLOAD_ALL);
    // Adds its bit without clearing the word first, unlike the orders that go through
    // Wait_For_Target.
    Panel_SetUpdateFlags(TC_UNLOAD);
    return 1;
}

i32 Btn_Produce(const InputEvent* event, Control* control, i32 code) {
    return Produce_Press(event, control, code, SITE_PRODUCE, ProduceUnit);
}

// Same order as Btn_Produce; only the code reported for a bad selection differs.
i32 Btn_ProduceCaptured(const InputEvent* event, Control* control, i32 code) {
    return Produce_Press(event, control, code, SITE_PRODUCE_CAPTURED, ProduceUnit);
}

i32 Btn_Summon(const InputEvent* event, Control* control, i32 code) {
    return Produce_Press(event, control, code, SITE_SUMMON, HDL_Summon);
}

i32 Btn_Spell(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_SPELL);
    // Off page 0 a hero's spell buttons act as weapon buttons, so the press is handed on before
    // any spell is cast. The selection is checked again there, under that handler's own site code.
    if (unit->IsHero() && Battle_Panel.page != 0) return Btn_HeroWeapon(event, control, code);
    // A refused cast leaves page and flags alone, so the player stays on the page where the press
    // was made.
    if (Panel_CastSpell(unit->InstanceIndex(), Value_Of(control)))
        Panel_After_Press(0, true, false, KEEP);
    return 1;
}

i32 Btn_ChangeKind(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_CHANGE_KIND);
    if (Panel_ChangeKind(unit->InstanceIndex(), Value_Of(control)))
        Panel_After_Press(0, true, false, KEEP);
    return 1;
}

// When the research is accepted, the pending event becomes 0. That is none of the events Build_One
// takes as work, so a rebuild with it reads the unit's real work state. A refusal changes nothing
// on the panel.
i32 Btn_Research(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_RESEARCH);
    if (Panel_Research(unit->InstanceIndex(), Value_Of(control)))
        Panel_After_Press(1, true, false, 0);
    return 1;
}

i32 Btn_Upgrade(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_UPGRADE);
    if (Panel_Upgrade(unit->InstanceIndex(), Value_Of(control)))
        Panel_After_Press(1, true, false, 0);
    return 1;
}

i32 Btn_Repair(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_REPAIR);
    Wait_For_Target(TC_REPAIR);
    Panel_After_Press(1, true, false, KEEP);
    return 1;
}

// Sends nothing yet: the order waits for a target, as with Btn_Repair, while the panel shows page
// 1.
i32 Btn_Clone(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_CLONE);
    Wait_For_Target(TC_CLONE);
    Panel_After_Press(1, true, false, KEEP);
    return 1;
}

// The price of 200 ki is checked first, and without it no order is sent. The exchange travels as a
// research order whose parameter 20500 names the direction.
i32 Btn_KiToOre(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_KI_TO_ORE);
    if (Team_Holds(unit, EXCHANGE_PRICE, 0, 0) &&
        Panel_Issue_For_Unit(unit, ORDER_RESEARCH, KI_TO_ORE))
        Panel_After_Press(1, false, false, KEEP);
    return 1;
}

// The mirror of Btn_KiToOre: the 200 stands in the ore place of the check, and the parameter is
// 20501.
i32 Btn_OreToKi(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_ORE_TO_KI);
    if (Team_Holds(unit, 0, EXCHANGE_PRICE, 0) &&
        Panel_Issue_For_Unit(unit, ORDER_RESEARCH, ORE_TO_KI))
        Panel_After_Press(1, false, false, KEEP);
    return 1;
}

i32 Btn_TypeIcon(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_TYPE_ICON);
    const i32 kind = Value_Of(control);
    // With a modifier held, one unit of the kind leaves the selection; otherwise the selection is
    // narrowed to that kind. A call without an event counts as a plain press.
    if (event && (event->modifiers & DESELECT_MODIFIERS))
        DeselectFirstOfKind(kind);
    else
        KeepSelectedOfKind(kind, 0);
    // Must follow the change of selection: Several_Group and the type icons read this summary, and
    // the old one would still show the dropped units.
    GetSelectionSummary(Battle_Panel.summary);
    // A selection now of one kind starts at page 0, a mixed one keeps its page. The info flag is
    // raised too, since the selection itself has changed.
    Panel_After_Press(SelectionIsUniform() ? 0 : KEEP, true, true, 1);
    return 1;
}

// An id without a definition, or a price in ki, ore and food the team does not hold, ends the
// press with no order. The bomb is sent as a research order with its definition id as parameter.
i32 Btn_BuildBomb(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_BUILD_BOMB);
    const i32 id = Value_Of(control);
    const ObjectDef* def = Find_Definition(id);
    if (!def || !Team_Holds(unit, def->GetKiCost(), def->GetOreCost(), def->GetFoodCost()))
        return 1;
    if (Panel_Issue_For_Unit(unit, ORDER_RESEARCH, id)) Panel_After_Press(1, true, false, 0);
    return 1;
}

i32 Btn_Steal(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_STEAL);
    Wait_For_Target(TC_STEAL);
    Panel_After_Press(1, true, false, KEEP);
    return 1;
}

// The issuing call takes no unit; the first selected unit is fetched just for the check. Event 0
// replaces the pending one, so a rebuild with it does not act on an older event.
i32 Btn_Recycle(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_RECYCLE);
    IssueOrder6009();
    Panel_After_Press(1, true, false, 0);
    return 1;
}

// Returns to page 0, where Btn_Recycle goes to page 1; Btn_Merge follows the same pattern with its
// own order.
i32 Btn_Divide(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_DIVIDE);
    IssueOrder6020();
    Panel_After_Press(0, true, false, 0);
    return 1;
}

i32 Btn_Merge(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_MERGE);
    IssueOrder6021();
    Panel_After_Press(0, true, false, 0);
    return 1;
}

// Sends its order and leaves page, flags and pending event untouched, as do the three load
// handlers after it.
i32 Btn_LoadKi(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_LOAD_KI);
    IssueOrder6013();
    return 1;
}

i32 Btn_LoadOre(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_LOAD_ORE);
    IssueOrder6014();
    return 1;
}

i32 Btn_LoadFood(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_LOAD_FOOD);
    IssueOrder6015();
    return 1;
}

i32 Btn_LoadVirus(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_LOAD_VIRUS);
    IssueOrder6016();
    return 1;
}

i32 Btn_EquipWeapon(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_EQUIP_WEAPON);
    IssueOrder6019();
    Panel_After_Press(KEEP, true, false, KEEP);
    return 1;
}

// Switches to attack mode instead of sending an order at once. The page is kept and the buttons
// are rebuilt on it.
i32 Btn_Attack(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_ATTACK);
    EnterAttackMode();
    Panel_After_Press(KEEP, true, false, KEEP);
    return 1;
}

i32 Btn_DropWeapon(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_DROP_WEAPON);
    IssueToSelected6018();
    Panel_After_Press(KEEP, true, false, KEEP);
    return 1;
}

// Keeps the page, so once the unit has the flying effect a rebuild puts the landing button in the
// same slot.
i32 Btn_TakeOff(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_TAKE_OFF);
    IssueOrder6023();
    Panel_After_Press(KEEP, true, false, KEEP);
    return 1;
}

// The counterpart of Btn_TakeOff: when the flying effect is gone, a rebuild shows the take-off
// button again.
i32 Btn_Landing(const InputEvent* event, Control* control, i32 code) {
    PANEL_UNIT_PRESS(SITE_LANDING);
    IssueOrder6024();
    Panel_After_Press(KEEP, true, false, KEEP);
    return 1;
}
