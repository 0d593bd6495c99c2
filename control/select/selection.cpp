// The selection's slots and the queries on them.
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"

UnitControlState Unit_Control{};
UnitControlHooks Unit_Control_Hooks;
u32 LastClickTime = 0;
u32 LastClickTime2 = 0;

void Clear_Click_Records() {
    LastClickTime = 0;
    LastClickTime2 = 0;
}

bool Is_Own(K2Object* object) {
    // In the shared-control mode an eligible ally's objects count as own too, and after the local
    // team's defeat none do.
    return CanUsePlayerControl(object->GetTeam()) != 0;
}

void Selection_Changed(bool raise) {
    // Each hook may be unset and is tested before its call.
    if (Unit_Control_Hooks.clearTargetCommand) Unit_Control_Hooks.clearTargetCommand();
    if (raise && Unit_Control_Hooks.panelEvent) Unit_Control_Hooks.panelEvent(1);
}

i32 FindInSelection(K2Object* object, i32* slot) {
    // Empty slots are skipped explicitly, so a null object is never found in one.
    for (i32 i = 0; i < MAX_SELECTED; ++i)
        if (Unit_Control.selected[i] && Unit_Control.selected[i] == object) {
            if (slot) *slot = i;
            return 1;
        }
    return 0;
}

// Refuses null, duplicates and a full selection. The lowest free slot is taken: with slots 0 and 2
// in use the newcomer goes into 1, so slot order need not be the order of selecting.
i32 AddToSelection(K2Object* object) {
    if (!object || Unit_Control.selectedCount >= MAX_SELECTED || FindInSelection(object, nullptr))
        return 0;
    for (K2Object*& slot : Unit_Control.selected)
        if (!slot) {
            slot = object;
            ++Unit_Control.selectedCount;
            return 1;
        }
    return 0;
}

i32 RemoveFromSelection(K2Object* object) {
    i32 slot = 0;
    if (!object || !FindInSelection(object, &slot)) return 0;
    // The slot is emptied without moving the others up, so the remaining objects keep their slot
    // numbers, which also index the pending commands.
    Unit_Control.selected[slot] = nullptr;
    --Unit_Control.selectedCount;
    // Losing the last object also ends a waiting target command and a building placement.
    if (Unit_Control.selectedCount == 0) {
        if (Unit_Control_Hooks.clearTargetCommand) Unit_Control_Hooks.clearTargetCommand();
        if (Unit_Control_Hooks.cancelPlacement) Unit_Control_Hooks.cancelPlacement();
    }
    return 1;
}

// Writes neither the slots nor the count itself; that is left to each object's LeaveSelection.
void DeselectAll() {
    for (K2Object* object : Unit_Control.selected)
        if (object) object->LeaveSelection();
    if (Unit_Control_Hooks.clearTargetCommand) Unit_Control_Hooks.clearTargetCommand();
}

K2Object* GetFirstSelected() {
    for (K2Object* object : Unit_Control.selected)
        if (object) return object;
    return nullptr;
}

// Returns an index into the instance table, not a definition id, and -1 for an empty selection.
i32 GetFirstSelectedUnitId() {
    K2Object* first = GetFirstSelected();
    if (!first) return -1;
    if (!first->IsUnit())
        Report_System_Error(2053570, "Not a unit [%d] in GetFirstSelectedUnitId", first->ID());
    if (first->GetLifeState() == 1)
        Report_System_Error(2053571, "Removed unit [%d] in GetFirstSelectedUnitId", first->ID());
    return first->InstanceIndex();
}

i32 GetSelectedCount() {
    return Unit_Control.selectedCount;
}

// Eight kinds are counted exactly; objects of any further kind are left out,
// so the entries never hold more than was selected.
i32 GetSelectionSummary(SelectionKind* out) {
    // An empty selection returns 0 without writing to out. Otherwise out needs room for 8 entries,
    // and an entry with count 0 is unused and its id not set.
    if (Unit_Control.selectedCount == 0) return 0;
    constexpr i32 KINDS = 8;
    for (i32 k = 0; k < KINDS; ++k) out[k].count = 0;
    i32 used = 0;
    for (K2Object* object : Unit_Control.selected) {
        if (!object) continue;
        const i32 id = object->ID();
        // Looks for the id among the entries used so far. Ids 5, 7, 5 give two entries: 5 with
        // count 2 and 7 with count 1.
        i32 k = 0;
        while (k < used && out[k].id != id) ++k;
        if (k == used) {
            if (used == KINDS) continue;
            out[used++].id = id;
        }
        ++out[k].count;
    }
    return 1;
}

i32 SelectionIsUniform() {
    K2Object* first = GetFirstSelected();
    if (!first) return 0;
    // Objects of one id but different mutation forms are not uniform; a single object is.
    for (K2Object* object : Unit_Control.selected)
        if (object &&
            (object->ID() != first->ID() || object->MutateTargetId() != first->MutateTargetId()))
            return 0;
    return 1;
}

i32 GetFirstSelectedLevel() {
    K2Object* first = GetFirstSelected();
    return first ? first->GetLevel() : 0;
}

i32 IsUnitSelected(K2Object* unit) {
    // Asks the object's marker and does not search the slots.
    return unit && unit->IsMarkerShown();
}
