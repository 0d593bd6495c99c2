// The marker that flashes where an order was given: image effect 14070 on
// the ground under the map point.
#include "control/orders/map_clicks.h"
#include "control/orders/orders_internal.h"
#include "core/defs/definitions.h"
#include "core/shell/game_info.h"
#include "effects/fximg/fximg.h"
#include "engine/base/game_services.h"

namespace {
constexpr i32 TARGET_MARKER_EFFECT = 14070;
constexpr i32 MARKER_CREATE_FAILED = 2053120;
}  // namespace

void ShowTargetMarker(u32 point) {
    i16 x = 0, y = 0, z = 0;
    // An installation without the marker's picture shows none.
    if (!Orders_Ground(point, &x, &y, &z) || !Find_Definition(TARGET_MARKER_EFFECT)) return;
    // A network game keeps this machine's marker out of the shared instance
    // table and its task out of the shared schedule.
    const bool network = Is_Network_Game();
    auto* marker = new FXImg(TARGET_MARKER_EFFECT, network ? 0 : 1);
    if (!marker)
        Report_System_Error(MARKER_CREATE_FAILED, "new FXImg ERROR [%d] in %s, %d\n",
                            TARGET_MARKER_EFFECT, __FILE__, __LINE__);
    const u32 at = Pack_XY(x, y);
    const i32 started = network ? marker->Start_Local(at, z, 1, 0, 1, FXIMG_PLAY_ONCE, 0)
                                : marker->Start(at, z, 1, 0, 1, FXIMG_PLAY_ONCE, 0);
    if (!started) delete marker;
}
