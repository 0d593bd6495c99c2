// Tab: through the units of one kind on the map, or through the members or
// the kinds of a selection kept as the Tab group.
#include <utility>

#include "control/select/select_internal.h"
#include "control/select/unit_control.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"

namespace {

UnitGroup& Tab_Group() {
    return Unit_Control.groups[TAB_GROUP];
}

i32 Slot_In_Tab_Group(K2Object* unit) {
    for (i32 i = 0; i < MAX_SELECTED; ++i)
        if (unit && Tab_Group().members[i] == unit) return i;
    return -1;
}

// The next member after the reference (from slot 0 without one) that is
// awake and free; it alone becomes the selection.
void Select_Next_Member(K2Object* reference) {
    const i32 slot = Slot_In_Tab_Group(reference);
    const i32 start = slot < 0 ? 0 : slot + 1;
    for (i32 k = 0; k <= MAX_SELECTED; ++k) {
        K2Object* m = Tab_Group().members[(start + k) % MAX_SELECTED];
        if (!m || m == reference || !Is_Awake_And_Free(m)) continue;
        DeselectAll();
        m->JoinSelection();
        return;
    }
}

// Members by definition id, largest first; empty slots keep their places.
void Sort_Tab_Group() {
    K2Object** m = Tab_Group().members;
    for (i32 i = 0; i < MAX_SELECTED; ++i)
        for (i32 j = 0; j < MAX_SELECTED; ++j)
            if (m[i] && m[j] && m[i]->ID() > m[j]->ID()) std::swap(m[i], m[j]);
}

// Every member of the first other kind after the reference's slot.
void Select_Next_Kind(K2Object* reference) {
    Sort_Tab_Group();
    const i32 slot = Slot_In_Tab_Group(reference);
    if (slot < 0) return;
    for (i32 k = 1; k <= MAX_SELECTED + 1; ++k) {
        K2Object* m = Tab_Group().members[(slot + k) % MAX_SELECTED];
        if (!m || m->ID() == reference->ID() || !Is_Awake_And_Free(m)) continue;
        const i32 id = m->ID();
        DeselectAll();
        for (K2Object* member : Tab_Group().members)
            if (member && member->ID() == id) member->JoinSelection();
        return;
    }
}

}  // namespace

void CycleSelection() {
    const i32 count = Unit_Control.selectedCount;
    const u8 mode = Unit_Control.tabMode;
    if ((mode == TAB_NONE || mode == TAB_SINGLE) && count == 0) return;
    if ((mode == TAB_NONE || mode == TAB_SINGLE) && count == 1) {
        K2Object* first = GetFirstSelected();
        if (!Is_Own(first)) return;
        if (K2Object* next = FindNextSameKindUnit(first->InstanceIndex())) {
            Unit_Control.tabMode = TAB_SINGLE;
            SelectOnlyAndCentre(next);
        }
        return;
    }
    switch (mode) {
        case TAB_NONE:
            Store_Unit_Group(TAB_GROUP);
            if (SelectionIsUniform()) {
                Select_Next_Member(GetFirstSelected());
                Unit_Control.tabMode = TAB_UNITS;
            } else {
                Select_Next_Kind(GetFirstSelected());
                Unit_Control.tabMode = TAB_KINDS;
            }
            break;
        case TAB_UNITS:
            if (count <= 1) Select_Next_Member(count == 1 ? GetFirstSelected() : nullptr);
            break;
        case TAB_KINDS:
            if (count > 0) Select_Next_Kind(GetFirstSelected());
            break;
        default:
            break;
    }
    Selection_Changed(true);
}
