// The changes of a unit: the doppelganger's copy, the change into another
// kind and the hero's change of mode, each a count of steps that ends with
// its status bit cleared.
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/cmd.h"
#include "units/build/build_bits.h"
#include "units/unit/unit.h"
#include "units/work/work_orders.h"

namespace {
constexpr i32 CHANGE_SECOND_TICKS = 30;
constexpr i32 CLONE_STEPS = 8;
constexpr i32 CHANGE_LEVEL_STEPS = 5;
constexpr i32 BIT_CHANGING_MODE = 0x1000000;
// Kinds whose change into another takes half a second less.
constexpr i32 QUICK_CHANGE_SHORTENING = 15;
constexpr i32 PANEL_MUTATE = 13;
constexpr i32 PANEL_MUTATE_DONE = 14;
constexpr i32 PANEL_CLONE = 15;
constexpr i32 PANEL_CLONE_DONE = 16;

bool Goes_On(Unit* u, i32 bits) {
    return u->GetLifeState() != LIFE_DEAD && u->TestEffect(bits, 0) && !u->HasNewOrder();
}
}  // namespace

void Clone::Setup(i32) {
    total = CLONE_STEPS;
    progress = 0;
}

void Clone::Step() {
    if (!Goes_On(unit, BIT_CHANGED_IN_PLACE | BIT_CHANGING_IN_PLACE)) {
        progress = 0;
        state = WORK_IDLE;
        return;
    }
    if (state == WORK_STARTED) state = WORK_RUNNING;
    if (state != WORK_RUNNING) return;
    if (++progress < total) {
        if (Selected()) Panel(PANEL_CLONE);
        return;
    }
    progress = 0;
    unit->ClearEffect(BIT_CHANGING_IN_PLACE, 0);
    if (Selected()) Panel(PANEL_CLONE_DONE);
    state = WORK_SIGNAL;
}

// The target kind is the change order's first parameter. A change that
// takes no time at all completes at the first step.
void Mutate::Setup(i32) {
    Cmd order{};
    unit->GetOrder(&order);
    targetKind = static_cast<u16>(order.param1);
    const ObjectDef* target = Find_Definition(targetKind);
    i32 ticks = (target ? target->GetParamBH() : 0) * CHANGE_SECOND_TICKS;
    if (unit->ID() == 1126 || unit->ID() == 1129) ticks -= QUICK_CHANGE_SHORTENING;
    if (FastProduction) ticks /= 10;
    if (ticks == 0) {
        const ObjectDef* own = unit->GetDefinition();
        ticks = (own ? own->GetBuildTime() : 0) * CHANGE_SECOND_TICKS;
    }
    total = static_cast<i16>(ticks);
    elapsed = 0;
}

i32 Mutate::Remaining() {
    return state == WORK_IDLE || elapsed >= total ? 0 : total - elapsed;
}

void Mutate::Step() {
    if (!Goes_On(unit, BIT_CHANGING)) {
        state = WORK_IDLE;
        return;
    }
    if (state == WORK_STARTED) state = WORK_RUNNING;
    if (unit->TestEffect(BIT_STUNNED, 0)) return;
    elapsed = static_cast<i16>(elapsed + interval);
    if (total > 0 && elapsed < total) {
        if (Selected()) Panel(PANEL_MUTATE);
        return;
    }
    elapsed = 0;
    unit->ClearEffect(BIT_CHANGING, 0);
    if (Selected()) Panel(PANEL_MUTATE_DONE);
    state = WORK_IDLE;
}

void ChangeLevel::Setup(i32) {
    total = CHANGE_LEVEL_STEPS;
    progress = 0;
}

void ChangeLevel::Step() {
    if (!Goes_On(unit, BIT_CHANGING_MODE)) {
        state = WORK_IDLE;
        return;
    }
    if (state == WORK_STARTED) state = WORK_RUNNING;
    if (++progress < total) return;
    progress = 0;
    unit->ClearEffect(BIT_CHANGING_MODE, 0);
    state = WORK_IDLE;
}
