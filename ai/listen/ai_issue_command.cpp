#include "ai/listen/ai_issue_command.h"

#include "control/select/issue_commands.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

namespace {
constexpr i32 ISSUE_ORDER_ATTACK = 2000;
constexpr i32 ISSUE_ORDER_ATTACK_B = 2008;
constexpr i32 ISSUE_ORDER_MOVE = 3000;
constexpr i32 ISSUE_ORDER_PATROL = 3003;
constexpr i32 ISSUE_ORDER_FIRE_AT = 3007;
constexpr i32 ISSUE_PLAYER_ORDER = 9002;
}  // namespace

i32 AI_IssueCommand(i32 code, i32 team, i32 actor, i32 target, u32 xy, i32 z) {
    Cmd c{};
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(team);
    c.unit = actor;
    c.x = Packed_X(xy);
    c.y = Packed_Y(xy);
    c.z = static_cast<i16>(z);
    switch (code) {
        case ISSUE_ORDER_ATTACK:
        case ISSUE_ORDER_ATTACK_B:
            c.param1 = target;
            break;
        case ISSUE_ORDER_MOVE:
        case ISSUE_ORDER_PATROL:
        case ISSUE_ORDER_FIRE_AT:
            break;
        case ISSUE_PLAYER_ORDER:
            c.param1 = target;
            return IssuePlayerCommand(&c, 1) ? 1 : 0;
        default:
            return 0;
    }
    if (actor < 0 || actor >= _gMaxInstances) return 0;
    K2Object* unit = InstTbl[actor];
    return unit && unit->SetCmd(&c) ? 1 : 0;
}

Cmd AI_UnitOrder(i32 code, i32 team, K2Object* unit) {
    Cmd c{};
    c.delivery = CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(team);
    c.unit = unit->InstanceIndex();
    return c;
}

void AI_MirroredOnMap(K2Object* at, K2Object* away, i32* x, i32* y) {
    constexpr i32 CELL = 64;
    i16 p[3];
    i16 q[3];
    at->GetPosition(p);
    away->GetPosition(q);
    const i32 width = CurrentMap ? CurrentMap->objectColumns * CELL : 0;
    const i32 height = CurrentMap ? CurrentMap->objectRows * CELL : 0;
    const auto clamp = [](i32 v, i32 size) {
        if (v < 0) return 0;
        return size > 0 && v >= size ? size - 1 : v;
    };
    *x = clamp(2 * p[0] - q[0], width);
    *y = clamp(2 * p[1] - q[1], height);
}
