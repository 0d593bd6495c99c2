// The stored unit groups: ten for the digit keys and the Tab scratch group.
// A unit's group mask keeps bit g + 1 while it is a member of group g.
#include "control/select/select_internal.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/object/k2object.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 LAST_GROUP = TAB_GROUP;

// The Tab group counts as valid, so the upper bound is inclusive. The result guards the index into
// Unit_Control.groups.
bool Valid_Group(i32 g) {
    return g >= 0 && g <= LAST_GROUP;
}

// Slots may have holes, since RemoveUnitFromGroup does not close them up. The scan therefore
// counts emptied members, not slots: with a count of 2 and members in slots 0 and 3 it passes 1
// and 2 and ends after 3. Each unit's bit is cleared while the pointer is still there.
void Empty_Group(UnitGroup& group, i32 g) {
    const i32 n = group.count < MAX_SELECTED ? group.count : MAX_SELECTED;
    for (i32 i = 0, emptied = 0; i < MAX_SELECTED && emptied < n; ++i) {
        K2Object*& member = group.members[i];
        if (!member) continue;
        member->ClearUpgradeBit(g);
        member = nullptr;
        ++emptied;
    }
    group.count = 0;
}

// The group voice of the first selected object's tribe.
void Play_Group_Voice(K2Object* first, i32 g) {
    // Groups 1 to 9 follow the tribe's base and group 0 comes after them: for tribe 2, group 3
    // plays 129 and group 0 plays 136. Entry 0 only fills the place of tribe 0, which is turned
    // away below.
    static const i32 base[] = {0, 115, 126, 136};
    const i32 tribe = GetTribeById(first->ID());
    if (tribe < 1 || tribe > 3 || !Unit_Control_Hooks.playSound) return;
    Unit_Control_Hooks.playSound(g == 0 ? base[tribe] + 10 : base[tribe] + g);
}

}  // namespace

i32 Count_Unit_Group(i32 g) {
    if (!Valid_Group(g)) Report_System_Error(2053580, "Invalid group ID in Count_Unit_Group");
    return Unit_Control.groups[g].count;
}

// Replaces the group by the current selection. An empty selection, or one whose first object is
// not the player's own, leaves the stored group as it was, because both tests come before
// Empty_Group.
void Store_Unit_Group(i32 g) {
    if (Unit_Control.selectedCount == 0) return;
    if (!Valid_Group(g)) Report_System_Error(2053581, "Invalid Group ID in Store_Unit_Group");
    if (Unit_Control.selectedCount > MAX_SELECTED)
        Report_System_Error(2053582, "Invalid Selected Count in Store_Unit_Group");
    K2Object* first = GetFirstSelected();
    if (!first) Report_System_Error(2053583, "First Selected Unit NULL in Store_Unit_Group");
    if (!Is_Own(first)) return;

    UnitGroup& group = Unit_Control.groups[g];
    // Old members lose their bit first; those selected again get it back in the loop. The count is
    // then 0 and serves as the write index, so the new members lie without holes.
    Empty_Group(group, g);
    for (K2Object* object : Unit_Control.selected) {
        if (!object) continue;
        group.members[group.count++] = object;
        object->SetUpgradeBit(g);
    }
    if (group.count != Unit_Control.selectedCount)
        Report_System_Error(2053584, "Invalid Grouped Unit Count in Store_Unit_Group");
    Play_Group_Voice(first, g);
}

void RestoreUnitGroup(i32 g) {
    if (!Valid_Group(g)) return;
    const UnitGroup& group = Unit_Control.groups[g];
    if (group.count == 0) {
        // Recalling an empty group still clears the selection, but tabMode and lastGroup keep
        // their values.
        DeselectAll();
        if (Unit_Control_Hooks.panelEvent) Unit_Control_Hooks.panelEvent(19);
        return;
    }
    // Read before lastGroup is overwritten: the same group recalled twice in a row also centres
    // the view.
    const u8 previous = Unit_Control.lastGroup;
    Unit_Control.tabMode = TAB_NONE;
    Unit_Control.lastGroup = static_cast<u8>(g);
    DeselectAll();
    i32 members = 0;
    // All slots are visited, as a removed unit may have left a hole before the last member.
    for (i32 i = 0; i < MAX_SELECTED; ++i)
        if (K2Object* member = group.members[i]) {
            member->JoinSelection();
            ++members;
        }
    if (members != group.count) Report_System_Error(2053585, "Invalid restore group Count");
    if (previous == g) Centre_On_Selection();
    Selection_Changed(true);
}

void AddUnitGroupToSelection(i32 g) {
    if (!Valid_Group(g)) return;
    const UnitGroup& group = Unit_Control.groups[g];
    if (group.count == 0) return;
    Unit_Control.tabMode = TAB_NONE;
    K2Object* first = GetFirstSelected();
    // Group members are not mixed into a selection that starts with a foreign object.
    if (Unit_Control.selectedCount > 0 && first && !Is_Own(first)) return;
    // Taken before the loop, so that the first member to join does not change the rule for the
    // rest: structures that are no turrets join only a selection that began empty.
    const bool wasEmpty = Unit_Control.selectedCount == 0;
    for (i32 i = 0; i < MAX_SELECTED && Unit_Control.selectedCount < MAX_SELECTED; ++i) {
        K2Object* member = group.members[i];
        if (!member) continue;
        if (wasEmpty || Is_Mobile_Or_Turret(member)) member->JoinSelection();
    }
    Selection_Changed(true);
}

void RestoreUnitGroupAndCentre(i32 g) {
    // Unlike RestoreUnitGroup, an empty group leaves the current selection alone here.
    if (!Valid_Group(g) || Unit_Control.groups[g].count == 0) return;
    Unit_Control.tabMode = TAB_NONE;
    RestoreUnitGroup(g);
    Centre_On_Selection();
}

// Returns how many members stay. The slot is nulled and not filled up: of members in slots 0, 1
// and 2, removing the second leaves 0 and 2 with a count of 2. The unit must not be null.
i32 RemoveUnitFromGroup(i32 g, K2Object* unit) {
    if (!Valid_Group(g)) return 0;
    UnitGroup& group = Unit_Control.groups[g];
    i32 budget = group.count < MAX_SELECTED ? group.count : MAX_SELECTED;
    i32 others = 0;
    for (i32 i = 0; i < MAX_SELECTED && budget > 0; ++i) {
        K2Object*& member = group.members[i];
        if (!member) continue;
        --budget;
        if (member == unit)
            member = nullptr;
        else
            ++others;
    }
    unit->ClearUpgradeBit(g);
    group.count = others;
    return others;
}

void RemoveUnitFromGroups(K2Object* unit) {
    if (!unit) return;
    // The unit's own mask picks the groups to search, the Tab group included.
    for (i32 g = 0; g <= LAST_GROUP; ++g)
        if (unit->TestUpgradeBit(g)) RemoveUnitFromGroup(g, unit);
}
