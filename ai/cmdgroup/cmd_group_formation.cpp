// The formation move through the shared order buffer, and the choice of the
// nearest unit of the most dangerous class.
#include <cmath>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/unit_run.h"
#include "control/select/filter_destination.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

Cmd CmdGroup_OrderBuffer[MAX_FILTER_CMD];

namespace {

constexpr i32 NEAREST_CLASSES[] = {0x80000, 8, 0x1000, 4};

i32 Distance_To_Point(K2Object* unit, u32 xy) {
    const u32 at = Unit_Point(unit);
    const double dx = Point_X(at) - Point_X(xy);
    const double dy = Point_Y(at) - Point_Y(xy);
    return static_cast<i32>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

K2Object* PickNearestByClass(K2Object* const* units, i32 n, u32 xy) {
    for (const i32 flags : NEAREST_CLASSES) {
        K2Object* best = nullptr;
        i32 bestDistance = 0;
        for (i32 i = 0; i < n; ++i) {
            if (!Has_All_Flags(units[i], flags)) continue;
            const i32 d = Distance_To_Point(units[i], xy);
            if (!best || d < bestDistance) {
                best = units[i];
                bestDistance = d;
            }
        }
        if (best) return best;
    }
    return n > 0 ? units[0] : nullptr;
}

// Every unit gets its own place around the ground point. The buffer holds
// MAX_FILTER_CMD orders: a larger group is spread in batches of that many
// through the same buffer.
i32 CmdGroup::FormationMove(u32 xy) {
    i32 z = 0;
    const u32 ground = CurrentMap->GroundPoint(xy, &z);
    const i32 tick = Net_Get_Execute_Frame();
    UnitNode* next = firstNode;
    for (i32 done = 0; done < count;) {
        const i32 batch = count - done < MAX_FILTER_CMD ? count - done : MAX_FILTER_CMD;
        for (i32 i = 0; i < batch; ++i, next = next->next) {
            if (!next) Container_Fatal(NULL_IN_RUN);
            Cmd& c = CmdGroup_OrderBuffer[i];
            c = Order_For(next->unit, GROUP_ORDER_FORMATION_MOVE);
            c.executeTick = tick;
            c.x = Point_X(ground);
            c.y = Point_Y(ground);
            c.z = static_cast<i16>(z);
        }
        FilterDestination(CmdGroup_OrderBuffer, batch);
        for (i32 i = 0; i < batch; ++i) {
            const Cmd& c = CmdGroup_OrderBuffer[i];
            if (K2Object* unit = Index2Ptr(c.unit)) unit->SetCmd(&c);
        }
        done += batch;
    }
    return 1;
}
