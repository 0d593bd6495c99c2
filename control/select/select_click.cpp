// Selection by click, double click and rectangle, and the battle panel's
// narrowing of the selection to one kind.
#include "control/select/select_internal.h"
#include "control/select/unit_control.h"
#include "core/object/k2object.h"
#include "engine/input/keyboard_api.h"
#include "platform/clock.h"

namespace {

// The limit is inclusive: a gap of 499 ms still counts, 500 does not.
constexpr u32 DOUBLE_CLICK_MS = 499;

bool Shift_Held(u16 mods) {
    return (mods & (MOD_RIGHT_SHIFT | MOD_LEFT_SHIFT)) != 0;
}
bool Ctrl_Held(u16 mods) {
    return (mods & (MOD_RIGHT_CTRL | MOD_LEFT_CTRL)) != 0;
}

// A structure other than a turret, or an object of a team not the player's,
// never shares a selection made up with shift.
bool Shuns_Company(K2Object* object) {
    return !Is_Mobile_Or_Turret(object) || !Is_Own(object);
}

// Scans with add = 1, so members already selected stay.
void Add_Kind_On_Screen(K2Object* object) {
    SelectKindOnScreen(object->ID(), 1, object->GetWeaponIdAt(object->GetCurrentWeaponIndex()),
                       object->MutateTargetId());
}

// 1 when the click changed the selection, 0 when it was refused.
i32 Click_Select(K2Object* object) {
    const u16 mods = Keyboard_Get_Modifiers();
    if (Shift_Held(mods)) {
        if (FindInSelection(object, nullptr)) {
            if (Ctrl_Held(mods))
                Add_Kind_On_Screen(object);
            else
                object->LeaveSelection();
            return 1;
        }
        // Only the first member and the newcomer are tested; an empty selection takes any object,
        // a building or a foreign unit included.
        K2Object* first = GetFirstSelected();
        if (first && (Shuns_Company(first) || Shuns_Company(object))) return 0;
        object->JoinSelection();
        if (Ctrl_Held(mods)) Add_Kind_On_Screen(object);
        return 1;
    }
    // The double click is judged before DeselectAll, which would wipe the selection it depends on.
    // The unsigned subtraction survives a wrap of the clock: last 4294967200 and now 100 give 196
    // ms.
    const u32 now = timeGetTime();
    const bool doubleClick = Unit_Control.selectedCount == 1 && GetFirstSelected() == object &&
                             now - LastClickTime <= DOUBLE_CLICK_MS && Is_Own(object);
    DeselectAll();
    object->JoinSelection();
    // A click that widens to the whole kind leaves LastClickTime as it was; only a plain single
    // click starts a new interval.
    if (Ctrl_Held(mods) || doubleClick)
        Add_Kind_On_Screen(object);
    else
        LastClickTime = now;
    return 1;
}

}  // namespace

void ClickSelect(K2Object* object, i32 raise) {
    // A refused click ends here, so Tab mode, last group and the panel keep their state.
    if (!object || !Click_Select(object)) return;
    Unit_Control.tabMode = TAB_NONE;
    Unit_Control.lastGroup = NO_GROUP;
    Selection_Changed(raise != 0);
}

void SelectClickedObject(K2Object* object, i32 raise) {
    if (!object || object->ID() == UNSELECTABLE_ID || !Selectable_Id(object->ID())) return;
    ClickSelect(object, raise);
}

void SelectUnits(K2Object** objects, i32 n, i32 raise) {
    // An empty list changes nothing, and this check must come before objects[0] is read below.
    if (n <= 0) return;
    if (Shift_Held(Keyboard_Get_Modifiers())) {
        K2Object* first = GetFirstSelected();
        if ((first && Shuns_Company(first)) || Shuns_Company(objects[0])) return;
        for (i32 i = 0; i < n; ++i)
            if (Selectable_Id(objects[i]->ID())) objects[i]->JoinSelection();
        Unit_Control.tabMode = TAB_NONE;
    } else {
        DeselectAll();
        for (i32 i = 0; i < n; ++i)
            if (Selectable_Id(objects[i]->ID())) objects[i]->JoinSelection();
        // The last group is forgotten only when the selection is replaced, not when shift adds to
        // it.
        Unit_Control.lastGroup = NO_GROUP;
        Unit_Control.tabMode = TAB_NONE;
    }
    Selection_Changed(raise != 0);
}

void DeselectFirstOfKind(i32 id) {
    for (K2Object* object : Unit_Control.selected)
        if (object && object->ID() == id) {
            object->LeaveSelection();
            break;
        }
    Unit_Control.tabMode = TAB_NONE;
    Selection_Changed(true);
}

void KeepSelectedOfKind(i32 id, i32 raise) {
    // The matches are copied out first because SelectUnits may deselect everything before it joins
    // them. The array is as long as the selection, so it cannot overflow; with no match n is 0 and
    // the selection stays.
    K2Object* kept[MAX_SELECTED];
    i32 n = 0;
    for (K2Object* object : Unit_Control.selected)
        if (object && object->ID() == id) kept[n++] = object;
    SelectUnits(kept, n, raise);
}
