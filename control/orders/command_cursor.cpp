// The command cursor: the shape the pointer shows over the battle view for
// what a click there would do.
#include "control/command/command_queue.h"
#include "control/command/user_cmd_hooks.h"
#include "control/orders/map_clicks.h"
#include "control/orders/orders_internal.h"
#include "control/panel/battle_panel.h"
#include "control/place/place_cursor.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "engine/display/display_state.h"
#include "world/map/map.h"
#include "world/map/map_view_hooks.h"
#include "world/world_hooks.h"

namespace {

// Avoids setting the shape again on each refresh while the pointer stays over the same kind of
// target.
void Set_If_Changed(i32 shape) {
    if (shape != Game_Mouse_Shape) SetMouseShape(shape);
}

// Only the X coordinate marks a missing map point. On false the output is left untouched.
bool Cursor_Map_Point(u32* point) {
    if (MapPointX == MAP_POINT_NONE) return false;
    *point = Pack_XY(MapPointX, MapPointY);
    return true;
}

i32 Targeted_Shape(u32 point) {
    // This spell needs a damaged object at a point in sight, while the other targeting modes
    // accept any object found at the point.
    if (Panel_TestUpdateFlags(TC_SPELL_2451)) {
        const bool damaged = CurrentMap && Orders_In_Sight(point) &&
                             CurrentMap->FindDamagedObjectAt(Packed_X(point), Packed_Y(point), 0);
        return damaged ? CURSOR_TARGET_OK : CURSOR_TARGET_REFUSED;
    }
    return Orders_Object_At(point, true) ? CURSOR_TARGET_OK : CURSOR_TARGET_REFUSED;
}

bool On_Screen_Edge(i32 x, i32 y) {
    // The last column and row count as edge: on a screen 800 wide, x = 0 and x = 799 both match.
    return x == 0 || y == 0 || x >= Screen_Width - 1 || y >= Screen_Height - 1;
}

}  // namespace

i32 CursorForObject(K2Object* object) {
    if (!object) return CURSOR_OWN;
    GameInfoManager* info = GetGameInfoManager();
    const Team* neutral = info ? info->FindNeutralTeam() : nullptr;
    // Tested before the alliance, so a neutral object does not get the enemy cursor for not being
    // allied.
    if (neutral && object->GetTeam() == neutral->Number()) return CURSOR_NEUTRAL;
    if (!Team_IsAllied(Local_Team(), object->GetTeam())) return CURSOR_ENEMY;
    return CURSOR_OWN;
}

i32 CursorForDefaultCommand(i32 allowMessage) {
    u32 point = 0;
    if (!Cursor_Map_Point(&point)) return CURSOR_PLAIN;
    K2Object* object = Orders_Object_At(point, true);
    // Asking for the cursor has a side effect: DefaultCommand clears and refills the pending
    // commands of the selection. On an object it returns 2000 or 0, on the ground 3000 or 0.
    switch (DefaultCommand(point, object, allowMessage)) {
        case 2000:
            return CURSOR_ATTACK;
        case 3000:
            return CURSOR_MOVE;
        default:
            return object ? CursorForObject(object) : CURSOR_PLAIN;
    }
}

// The order of the tests is the priority: placing wins over a targeting mode, and that wins over
// the default command of the selection. The mask ~0 asks for any panel flag at all.
void UpdateCommandCursor() {
    u32 point = 0;
    if (!battleRunning) {
        SetMouseShape(CURSOR_OUTSIDE);
    } else if (!Cursor_Map_Point(&point)) {
        SetMouseShape(CURSOR_PLAIN);
    } else if (Place_Cursor.active) {
        SetMouseShape(CURSOR_PLACING);
    } else if (Panel_TestUpdateFlags(~0)) {
        SetMouseShape(Targeted_Shape(point));
    } else if (GetSelectedCount() > 0) {
        // Messages are off, so merely pointing at a refused target stays silent.
        Set_If_Changed(CursorForDefaultCommand(0));
    } else {
        K2Object* object = Orders_Object_At(point, true);
        Set_If_Changed(object ? CursorForObject(object) : CURSOR_PLAIN);
    }
}

// Used where there is no battle view target to judge, such as over the minimap.
void ResetCommandCursor() {
    SetMouseShape(Panel_TestUpdateFlags(~0) ? CURSOR_TARGET_REFUSED : CURSOR_PLAIN);
}

void RefreshCommandCursor() {
    // On the screen edge the cursor keeps the shape it has.
    if (On_Screen_Edge(LastPointerX, LastPointerY)) return;
    const UserCmdHooks& h = User_Cmd_Hooks;
    if (h.miniMapContains && h.miniMapContains(LastPointerX, LastPointerY))
        ResetCommandCursor();
    else
        UpdateCommandCursor();
}
