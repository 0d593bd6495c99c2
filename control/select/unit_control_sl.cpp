// The unit-control state in a saved game, and its reset for a new battle.
// Objects are saved as instance indexes (-1 for none); a loaded index must
// name a live object and the counts must match the slots they count, or the
// load fails and the state in memory stays as it was. The units' list of
// structures under construction closes the part.
#include <cstring>

#include "control/command/command_queue.h"
#include "control/select/filter_destination.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "control/tech/mfg_tech.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd_sl.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_state.h"
#include "units/unit/construction_list.h"
#include "units/unit/hero_fight.h"

namespace {

i32 SL_Object(SaveLoadManager* s, K2Object** object) {
    i32 index = (!s->IsLoading() && *object) ? (*object)->InstanceIndex() : -1;
    if (!s->SL4(&index)) return 0;
    if (!s->IsLoading()) return 1;
    if (index == -1) {
        *object = nullptr;
        return 1;
    }
    if (index < 0 || index >= _gMaxInstances || !InstTbl) return 0;
    *object = InstTbl[index];
    return *object != nullptr;
}

// Selected and grouped objects are units, held in the first limit slots:
// the orders given to them reach units only, and the cycles that walk them
// stop at the limit.
i32 SL_Objects(SaveLoadManager* s, K2Object** objects, i32 n, i32 limit) {
    i32 occupied = 0;
    for (i32 i = 0; i < n; ++i) {
        if (!SL_Object(s, &objects[i])) return 0;
        if (!objects[i]) continue;
        if (s->IsLoading() && (i >= limit || !objects[i]->IsUnit())) return 0;
        ++occupied;
    }
    return occupied <= limit ? occupied + 1 : 0;
}

i32 SL_Group(SaveLoadManager* s, UnitGroup& group) {
    if (!s->SL4(&group.count)) return 0;
    const i32 occupied = SL_Objects(s, group.members, GROUP_SLOTS, MAX_SELECTED);
    return occupied && (!s->IsLoading() || group.count == occupied - 1);
}

i32 SL_State(SaveLoadManager* s, UnitControlState& st, u32* mousePoint) {
    if (!s->SL4(mousePoint) || !s->SL4(&st.selectedCount)) return 0;
    const i32 occupied = SL_Objects(s, st.selected, MAX_SELECTED, MAX_SELECTED);
    if (!occupied || (s->IsLoading() && st.selectedCount != occupied - 1)) return 0;
    for (Cmd& c : st.pending)
        if (!SL_Cmd(s, &c)) return 0;
    for (u32& v : st.viewPositions)
        if (!s->SL4(&v)) return 0;
    if (!s->SL4(&st.pendingOrderId) || !s->SL4(&st.rangeMarkerOwner)) return 0;
    for (UnitGroup& g : st.groups)
        if (!SL_Group(s, g)) return 0;
    return 1;
}

}  // namespace

i32 SLUnitControlVar(SaveLoadManager* s) {
    UnitControlState st = Unit_Control;
    u32 mousePoint = Pack_XY(MapPointX, MapPointY);
    if (!SL_State(s, st, &mousePoint)) return 0;
    if (s->IsLoading()) {
        Unit_Control = st;
        MapPointX = Packed_X(mousePoint);
        MapPointY = Packed_Y(mousePoint);
    }
    return ConstructionList_SL(s);
}

void ResetUnitControl() {
    MFG_ResetAllowAll();
    MapPointX = MAP_POINT_NONE;
    MapPointY = MAP_POINT_NONE;
    Unit_Control.selectedCount = 0;
    Unit_Control.pendingOrderId = 0;
    Unit_Control.rangeMarkerOwner = -1;
    for (i32 g = 0; g <= TAB_GROUP; ++g) Unit_Control.groups[g] = UnitGroup{};
    for (K2Object*& slot : Unit_Control.selected) slot = nullptr;
    for (Cmd& c : Unit_Control.pending) c = Cmd{};
    Reset_Spread_Scratch();
    if (Unit_Control_Hooks.clearTargetCommand) Unit_Control_Hooks.clearTargetCommand();
    gHeroFightManager.Reset();
    if (Unit_Control_Hooks.resetNeighbours) Unit_Control_Hooks.resetNeighbours();
    Unit_Control.tabMode = TAB_NONE;
    Unit_Control.lastGroup = NO_GROUP;
    Clear_Click_Records();
    // The online link state of the waiting screen starts again each battle.
    LostPeerWaitEnded = 0;
}
