/*
 * Holds the small steps that the order issuers have in common. A map point is turned into ground
 * coordinates or a picked object, a command is addressed from its unit, and a finished order is
 * closed through Orders_After. Lookups answer with false, null or 0 when there is no map, team or
 * machine to ask.
 */
#include "control/message/message_lines.h"
#include "control/orders/orders_internal.h"
#include "control/panel/battle_panel.h"
#include "control/select/unit_control_hooks.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "world/fog/fog.h"
#include "world/map/map.h"

namespace {
constexpr i32 PANEL_EVENT_ORDER_OVER = 19;
}

i32 Orders_Local_Team() {
    GameInfoManager* info = GetGameInfoManager();
    return info && info->localTeam ? info->localTeam->Number() : 0;
}

i32 Orders_Local_Machine() {
    GameInfoManager* info = GetGameInfoManager();
    return info && info->localMachine ? info->localMachine->Number() : 0;
}

// The waiting word is cleared before the event is sent, so the panel is told with no order left
// waiting. NO_STEP leaves both alone.
void Orders_After(AfterIssue after) {
    if (after == NO_STEP) return;
    Panel_ClearUpdateFlags();
    if (after == MODE_AND_EVENT) Battle_Panel_Event(PANEL_EVENT_ORDER_OVER, nullptr);
}

void Orders_Message(i32 id) {
    if (Unit_Control_Hooks.showMessageById)
        Unit_Control_Hooks.showMessageById(id);
    else
        ShowMessageById(id);
}

void Orders_Sound(i32 id) {
    if (Unit_Control_Hooks.playSound) Unit_Control_Hooks.playSound(id);
}

// On false the outputs are not written, which is why callers start them at zero. All bits set is
// the map's answer for no ground.
bool Orders_Ground(u32 point, i16* x, i16* y, i16* z) {
    if (!CurrentMap) return false;
    i32 height = -1;
    const u32 ground = CurrentMap->GroundPoint(point, &height);
    if (ground == 0xFFFFFFFFu) return false;
    *x = Packed_X(ground);
    *y = Packed_Y(ground);
    *z = static_cast<i16>(height);
    return true;
}

bool Orders_Ground_For(K2Object* unit, u32 point, i16* x, i16* y, i16* z) {
    if (!Orders_Ground(point, x, y, z)) return false;
    // On ground of height 40 a unit off the ground layer is ordered to 160, one on it to 40.
    if (unit->GetLayer() != 0) *z = static_cast<i16>(*z + OFF_GROUND_RISE);
    return true;
}

bool Orders_In_Sight(u32 point) {
    return Fog_IsVisible(point) != 0;
}

K2Object* Orders_Object_At(u32 point, bool inSightOnly) {
    if (!CurrentMap) return nullptr;
    if (inSightOnly && !Orders_In_Sight(point)) return nullptr;
    return CurrentMap->PickObjectAt(Packed_X(point), Packed_Y(point));
}

// An empty selection is an ordinary case and gives null. A first unit id outside the table, or one
// whose entry is empty, is reported as a system error.
K2Object* Orders_Boss(i32 code, const char* issuer) {
    if (GetSelectedCount() == 0) return nullptr;
    const i32 index = GetFirstSelectedUnitId();
    if (index < 0 || index >= _gMaxInstances)
        Report_System_Error(code, "First selected unit [%d] outside the instance table\n", index);
    if (!InstTbl[index]) Report_System_Error(code, "BOSS POINTER NULL in %s\n", issuer);
    return InstTbl[index];
}

// The team is the unit's own; an issuer that must send the local team overwrites it in its fill,
// which runs after this.
void Orders_Address(Cmd& c, K2Object* unit, i32 code) {
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(unit->GetTeam());
    c.unit = unit->InstanceIndex();
}
