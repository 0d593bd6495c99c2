// Research and upgrade orders: the start of a research and its cancel,
// orders 5001 (upgrade), 5002 (research), 5007 (cancel research) and 6005
// (cancel upgrade). Their timed work is the Research and Upgrade work
// orders'; the handlers pay, refund and record.
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/fatal_error.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "units/build/build_hooks.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/work/work_orders.h"
#include "world/events/map_events.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 RESEARCH_FOR_KI = 20500;
constexpr i32 RESEARCH_FOR_ORE = 20501;
constexpr i32 RESEARCH_TRADE = 200;
constexpr i32 FIRST_START_SOUND = 407;
// Researches and upgrades of these ids are never recorded on the unit.
constexpr i32 UNRECORDED_FIRST = 21001;
constexpr i32 UNRECORDED_LAST = 21098;

struct Cost {
    i32 ki, ore, food;
};

// What a research costs: the two trades a fixed amount, the rest their
// definition's costs.
Cost Research_Cost(i32 id, const ObjectDef* d) {
    if (id == RESEARCH_FOR_KI) return {RESEARCH_TRADE, 0, 0};
    if (id == RESEARCH_FOR_ORE) return {0, RESEARCH_TRADE, 0};
    return {d->GetKiCost(), d->GetOreCost(), d->GetFoodCost()};
}

bool Can_Pay(i32 team, const Cost& c) {
    return !Unit_Place_Hooks.hasResources ||
           Unit_Place_Hooks.hasResources(team, c.ki, c.ore, c.food);
}

void Pay(i32 team, const Cost& c) {
    if (Unit_Place_Hooks.spendResources) Unit_Place_Hooks.spendResources(team, c.ki, c.ore, c.food);
}

void Give_Back(i32 team, const Cost& c) {
    if (Build_Hooks.addResources) Build_Hooks.addResources(team, c.ki, c.ore, c.food);
}

// Whether a finished research or upgrade of the id takes a place on the
// unit; the unit's record passes over ids 21001..21098.
bool Records_Assignment(i32 id, bool research) {
    if (id >= UNRECORDED_FIRST && id <= UNRECORDED_LAST) return false;
    return !research || Research_Records_Id(id);
}

ObjectDef* Research_Definition(i32 id) {
    return Load_Definition(static_cast<u16>(id));
}

void Panel(i32 event) {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(event);
}

}  // namespace

void Unit::Play_Work_Sound() {
    const i32 tribe = GetTribeById(ID());
    if (tribe >= 1 && tribe <= 3 && Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(FIRST_START_SOUND + tribe - 1, this);
}

// A unit records at most eight completed researches and upgrades; one that
// would be a ninth, counting those that run, does not start. Only what
// will be recorded counts: a trade or an item research never takes a place.
bool Unit::Has_Assignment_Room(i32 id, bool research) {
    if (!Records_Assignment(id, research)) return true;
    i32 used = assignmentCount;
    WorkOrder* running = workOrders[WORK_RESEARCH];
    if ((effects1 & BIT_RESEARCHING) && running &&
        Records_Assignment(static_cast<u16>(running->TargetId()), true))
        ++used;
    if ((effects1 & BIT_UPGRADING) && workOrders[WORK_UPGRADE] &&
        Records_Assignment(static_cast<u16>(workOrders[WORK_UPGRADE]->TargetId()), false))
        ++used;
    return used < MAX_ASSIGNMENTS;
}

// Only the base cost comes back: the surcharge of further copies is kept.
bool Unit::Give_Back_Upgrade() {
    if (!TestEffect(BIT_UPGRADING, 0)) return false;
    ClearEffect(BIT_UPGRADING, 0);
    if (WorkOrder* work = workOrders[WORK_UPGRADE]) {
        const ObjectDef* d = Research_Definition(static_cast<u16>(work->TargetId()));
        Give_Back(team, {d->GetKiCost(), d->GetOreCost(), d->GetFoodCost()});
    }
    return true;
}

void Unit::Start_Work_Image(i32 bit) {
    if (!IsStructure()) return;
    if (!definition) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Load_Definition Error in Unit::comdResearch(%d)\n", ID());
        System_Error_Msg(13013);
    }
    const i32 image = definition->GetParamBG();
    if (image != 0 && Build_Hooks.startImageAttached &&
        !Build_Hooks.startImageAttached(this, image, bit)) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "new FXImg(%d) ERROR in Unit::ProcessBuild(%d)\n", image, ID());
        System_Error_Msg(5002);
    }
}

i32 Unit::comdResearch(i32 id) {
    if (Is_Kind_Of(ID(), {1509, 1522, 1547}) &&
        TestEffect(BIT_PRODUCING | BIT_RESEARCHING | BIT_UNDER_CONSTRUCTION, 0))
        return 1;
    if (TestEffect(BIT_RESEARCHING, 0)) return 1;
    if (Build_Hooks.techState && Build_Hooks.techState(team, id) != 0) return 1;
    const Cost cost = Research_Cost(id, Research_Definition(id));
    if (!Can_Pay(team, cost)) {
        if (Unit_Hooks.showMessageToPlayer)
            Unit_Hooks.showMessageToPlayer(currentOrder.team, MSG_CANNOT_PAY);
        return 0;
    }
    if (!Has_Assignment_Room(id, true)) return 0;
    WorkOrder* work = workOrders[WORK_RESEARCH];
    if (!work || !work->Start(id)) return 0;
    Play_Work_Sound();
    SetEffect(BIT_RESEARCHING, 0);
    Pay(team, cost);
    Start_Work_Image(BIT_RESEARCHING);
    return 1;
}

i32 Unit::CancelResearch(i32) {
    if (!TestEffect(BIT_RESEARCHING, 0)) return 1;
    ClearEffect(BIT_RESEARCHING, 0);
    WorkOrder* work = workOrders[WORK_RESEARCH];
    if (!work) return 1;
    const i32 id = static_cast<u16>(work->TargetId());
    Give_Back(team, Research_Cost(id, Research_Definition(id)));
    return 1;
}

i32 Unit::CmdResearch() {
    comdResearch(currentOrder.param1);
    End_Order_Now();
    return 1;
}

i32 Unit::CmdCancelResearch() {
    CancelResearch(0);
    End_Order_Now();
    if (markerShown) Panel(PANEL_SHOWN_CHANGED);
    return 1;
}

i32 Unit::CmdUpgrade() {
    if (newOrder) {
        // Replaced while it runs: it ends as a cancel does, or its bit would
        // block every later upgrade of the unit and its price be lost.
        if (holdCount == 0 && orderPhase == 2 && Give_Back_Upgrade() && markerShown)
            Panel(PANEL_SHOWN_CHANGED);
        End_Unless_Held();
        return 1;
    }
    const i32 id = currentOrder.param1;
    WorkOrder* work = workOrders[WORK_UPGRADE];
    if (orderPhase == 1) {
        const ObjectDef* d = Research_Definition(id);
        const i32 copies = Build_Hooks.techCount ? Build_Hooks.techCount(team, id) : 0;
        const i32 step = GetUpgradeCostStep(definition ? definition->GetSizeClass() : 0, 0);
        const Cost cost{d->GetKiCost() + step * copies, d->GetOreCost() + step * copies,
                        d->GetFoodCost()};
        if (!Can_Pay(team, cost)) {
            if (Unit_Hooks.showMessageToPlayer)
                Unit_Hooks.showMessageToPlayer(currentOrder.team, MSG_CANNOT_PAY);
            End_Unless_Held();
            return 1;
        }
        if (TestEffect(BIT_UPGRADING, 0) ||
            (Build_Hooks.techState && Build_Hooks.techState(team, id) != 0) ||
            !Has_Assignment_Room(id, false) || !work || !work->Start(id)) {
            End_Unless_Held();
            return 1;
        }
        Play_Work_Sound();
        SetEffect(BIT_UPGRADING, 0);
        Pay(team, cost);
        orderPhase = 2;
        Start_Work_Image(BIT_UPGRADING);
        return 1;
    }
    if (work && work->GetState() != 0) return 1;
    if (World_Hooks.PostGmEvent) {
        const GmEvent e{GM_EVENT_UPGRADE_DONE, team, id, InstanceIndex(), x, y, z};
        World_Hooks.PostGmEvent(&e);
    }
    UpdateAssignmentInfo(id);
    ClearEffect(BIT_UPGRADING, 0);
    if (markerShown) Panel(PANEL_UPGRADE_DONE);
    End_Unless_Held();
    return 1;
}

i32 Unit::CmdCancelUpgrade() {
    End_Order_Now();
    if (Give_Back_Upgrade() && markerShown) Panel(PANEL_SHOWN_CHANGED);
    return 1;
}
