/*
 * Builds single commands for item trades and unit creation, and selection-wide ones for the
 * developer's level and delete orders. Item and creation commands are filled in a local Cmd and
 * handed to IssuePlayerCommand, while the others go through the pending slots by way of
 * Issue_For_Selection. The last two functions act on a unit directly instead of issuing anything.
 */
#include "control/orders/unit_issuers.h"

#include <cstdio>

#include "control/message/message_lines.h"
#include "control/orders/orders_internal.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/shell/game_info.h"

i32 PlacementUnitType = 1001;

namespace {

constexpr i32 REF_DEV_DELETE = 2053110;
// Riders a network game's developer delete spares.
constexpr i32 DELETE_SPARED[] = {1137, 1115};
// Definition kinds of units that stand off the ground.
constexpr i32 AIR_KIND_FIRST = 3;
constexpr i32 AIR_KIND_LAST = 4;

// Null for an index outside the table, before the table exists or for an empty entry, so callers
// need one test.
K2Object* Live_Unit(i32 index) {
    if (index < 0 || index >= _gMaxInstances || !InstTbl) return nullptr;
    return InstTbl[index];
}

// A hero's item order for the unit; the refusals of a unit that cannot
// carry it out.
i32 Item_Order(i32 code, i32 item, i32 unitIndex) {
    K2Object* unit = Live_Unit(unitIndex);
    if (!unit || !unit->IsUnit() || unit->GetLifeState() == LIFE_DEAD) return 0;
    // A dormant unit is refused unless it is riding.
    if (unit->IsDormant() && !unit->IsRiding()) return 0;
    Cmd c{};
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    // Unlike Orders_Address, this sends the local player's team, not the unit's.
    c.team = static_cast<u8>(Orders_Local_Team());
    c.unit = unitIndex;
    c.param1 = item;
    return IssuePlayerCommand(&c, 1) ? 1 : 0;
}

void Create_At(i32 code, u32 point) {
    Cmd c{};
    if (!Orders_Ground(point, &c.x, &c.y, &c.z)) return;
    const ObjectDef* def = Find_Definition(PlacementUnitType);
    // A type without a definition counts as kind 0 and is placed at ground height.
    const i32 kind = def ? def->GetMovementKind() : 0;
    // Kinds 3 and 4 are raised: ground at 40 gives z 160.
    if (kind >= AIR_KIND_FIRST && kind <= AIR_KIND_LAST)
        c.z = static_cast<i16>(c.z + OFF_GROUND_RISE);
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    // The team field carries the local machine's number here, not a team number.
    c.team = static_cast<u8>(Orders_Local_Machine());
    c.param1 = PlacementUnitType;
    IssuePlayerCommand(&c, 1);
}

}  // namespace

i32 IssueBuyItem(i32 item, i32 unitIndex) {
    return Item_Order(5019, item, unitIndex);
}

i32 IssueSellItem(i32 item, i32 unitIndex) {
    return Item_Order(5020, item, unitIndex);
}

void DevCreateUnit(u32 point) {
    Create_At(1001, point);
}

void DevCreateUnitRemote(u32 point) {
    GameInfoManager* info = GetGameInfoManager();
    if (!info || !info->FindRemoteMachine()) return;
    Create_At(1002, point);
}

i32 IssueSetLevelToSelected(i32 level) {
    const u8 local = static_cast<u8>(Orders_Local_Team());
    Issue_For_Selection(5014, NO_STEP, [&](K2Object*, Cmd& c) {
        // Replaces the unit's own team, which Orders_Address has just written. The result is 1
        // even when nothing is selected.
        c.team = local;
        c.param1 = level;
        return true;
    });
    return 1;
}

i32 IssueDevDelete() {
    const u8 local = static_cast<u8>(Orders_Local_Team());
    const bool network = Is_Network_Game();
    Issue_For_Selection(6017, NO_STEP, [&](K2Object* unit, Cmd& c) {
        c.team = local;
        // Outside a network game no kind is spared.
        if (!network) return true;
        for (i32 k : DELETE_SPARED)
            if (unit->ID() == k) return false;
        return true;
    });
    return 1;
}

i32 SetUnitLevel(i32 unitIndex, i32 level) {
    K2Object* unit = Live_Unit(unitIndex);
    if (!unit) return 1;
    char text[64];
    // The text is made before SetLevel, while the old level can still be read.
    std::snprintf(text, sizeof text, "unitLevel[%d]->[%d]", unit->GetLevel(), level);
    ShowMessageText(text, MESSAGE_OWNER_SYSTEM);
    unit->SetLevel(level);
    return 1;
}

// A missing unit also returns 1. The pointer must not be used once Release has been called.
i32 DestroyUnitByIndex(i32 unitIndex) {
    K2Object* unit = Live_Unit(unitIndex);
    if (!unit) return 1;
    unit->Destroy();
    unit->Release(0, REF_DEV_DELETE);
    return 1;
}
