// The battle panel's strip under the battle view drawn by Panel_DrawMiniInfo
// (the lower and upper pictures, the information area of a selected
// fighter and its command buttons, the whole strip to be repainted), on
// torv-sim's view of the demo battle without a window under the software
// 3D driver. "ratio" is against memcpy of the strip's bytes on a 16-bit
// page.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/demo_folder.h"
#include "bench/ratio.h"
#include "control/panel/battle_panel.h"
#include "control/repaint/refresh_regions.h"
#include "control/select/unit_control.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "engine/base/rect.h"
#include "sim/sim_run.h"
#include "sim/sim_view.h"
#include "tools/demo/demo_defs.h"
#include "ui/controls/control.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr u32 kTicks = 30;

struct Viewed {
    Sim_Battle sim;
    bool ready = false;
};

// The first live fighter of the first tribe on team 0.
K2Object* West_Fighter() {
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (K2Object* o = InstTbl[i]; o && o->ID() == Demo_Tribes()[0].fighter && o->GetTeam() == 0)
            return o;
    return nullptr;
}

Viewed& The_Battle() {
    static Viewed* v = [] {
        auto* viewed = new Viewed;
        if (!Begin_Viewed_Demo_Battle(viewed->sim, kTicks, {}) || !Panel_Controls.upper)
            return viewed;
        K2Object* fighter = West_Fighter();
        if (!fighter) return viewed;
        SelectUnits(&fighter, 1, 1);
        viewed->ready = Panel_Controls.infoArea && Panel_Controls.infoArea->ChildCount() > 0;
        return viewed;
    }();
    return *v;
}

void BM_PanelStrip(benchmark::State& state) {
    if (!The_Battle().ready) {
        state.SkipWithError("the demo battle's panel does not start");
        return;
    }
    const int rows = kHeight - 1 - ViewBottom;
    ResetRefreshRegions();
    AddRefreshRect(Pack_Point(0, ViewBottom + 1), Pack_Point(kWidth - 1, kHeight - 1));
    std::vector<u16> from(static_cast<std::size_t>(kWidth) * rows, 0x1234), to(from.size());
    Run_With_Ratio(
        state, [] { Panel_DrawMiniInfo(0, 0); },
        [&] {
            std::memcpy(to.data(), from.data(), from.size() * sizeof(u16));
            benchmark::DoNotOptimize(to.data());
        });
    state.counters["strip_rows"] = rows;
}
BENCHMARK(BM_PanelStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
