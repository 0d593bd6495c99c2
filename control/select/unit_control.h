// The local player's hand on the battle's objects: the selection of up to 32
// objects, the stored unit groups, Tab cycling, the quick selections, the
// stored view positions and the pending command of each selection slot, with
// the save, load and reset of the whole unit-control state.
#pragma once

#include "core/object/cmd.h"
#include "platform/types.h"

class K2Object;
class SaveLoadManager;

constexpr i32 MAX_SELECTED = 32;
constexpr i32 GROUP_BLOCKS = 12;  // groups 0..9 of the digit keys, 10 Tab, 11 unused
constexpr i32 GROUP_SLOTS = 33;   // only the first 32 hold members
constexpr i32 TAB_GROUP = 10;
constexpr i32 VIEW_POSITIONS = 5;
constexpr u8 NO_GROUP = 255;

enum TabMode : u8 { TAB_NONE = 0, TAB_SINGLE = 1, TAB_UNITS = 2, TAB_KINDS = 3 };

struct UnitGroup {
    i32 count;
    K2Object* members[GROUP_SLOTS];
};

// One entry of the selection summary: a definition id and how many of the
// selected objects have it.
struct SelectionKind {
    i32 count;
    i32 id;
};

struct UnitControlState {
    i32 selectedCount;
    K2Object* selected[MAX_SELECTED];
    u8 tabMode;
    u8 lastGroup;
    UnitGroup groups[GROUP_BLOCKS];
    // The command each selection slot's unit gets next, built by the issuers.
    Cmd pending[MAX_SELECTED];
    // Top-left corners of the battle view (packed), kept between battles.
    u32 viewPositions[VIEW_POSITIONS];
    // The spell or ability waiting for a target.
    i32 pendingOrderId;
    // The object whose build range is shown; -1 none.
    i32 rangeMarkerOwner;
};
extern UnitControlState Unit_Control;

// The two double-click records (milliseconds of the system clock).
extern u32 LastClickTime;
extern u32 LastClickTime2;
void Clear_Click_Records();

// Selection primitives.
i32 AddToSelection(K2Object* object);
i32 RemoveFromSelection(K2Object* object);
void DeselectAll();
i32 FindInSelection(K2Object* object, i32* slot);
K2Object* GetFirstSelected();
i32 GetFirstSelectedUnitId();
i32 GetSelectedCount();
i32 GetSelectionSummary(SelectionKind* out);
i32 SelectionIsUniform();
i32 GetFirstSelectedLevel();
// 1 while the unit's selection marker is shown.
i32 IsUnitSelected(K2Object* unit);
// The end of every selection change: the target-command word is cleared and,
// when asked, battle panel event 1 is raised.
void Selection_Changed(bool raise);
// Own: the local player may command the object's team.
bool Is_Own(K2Object* object);

// Groups (g in 0..10).
i32 Count_Unit_Group(i32 g);
void Store_Unit_Group(i32 g);
void RestoreUnitGroup(i32 g);
void AddUnitGroupToSelection(i32 g);
void RestoreUnitGroupAndCentre(i32 g);
i32 RemoveUnitFromGroup(i32 g, K2Object* unit);
void RemoveUnitFromGroups(K2Object* unit);

// Quick selections (add = 0 replaces the selection) and cycling.
void SelectOwnUnitsOnScreen(i32 add);
void SelectFlyersOnScreen(i32 add);
void SelectFightersOnScreen(i32 add);
void SelectWorkersOnScreen(i32 add);
void SelectListedUnitsOnScreen(i32 add);
void SelectKindOnScreen(i32 id, i32 add, i32 weaponId, i32 mutationForm);
// code 68..72: the key's list of structure kinds.
void SelectNextStructureOfKind(i32 code);
void SelectNextHero();
i32 SelectOnlyAndCentre(K2Object* object);
void CycleSelection();

// Clicks and rectangles.
void SelectClickedObject(K2Object* object, i32 raise);
void ClickSelect(K2Object* object, i32 raise);
void SelectUnits(K2Object** objects, i32 n, i32 raise);
void DeselectFirstOfKind(i32 id);
void KeepSelectedOfKind(i32 id, i32 raise);

// View positions n = 0..4.
void StoreViewPosition(i32 n);
void RecallViewPosition(i32 n);

i32 SLUnitControlVar(SaveLoadManager* s);
void ResetUnitControl();
