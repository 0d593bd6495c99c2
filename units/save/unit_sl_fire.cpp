// A structure's fire stage, kept after the owned objects. It cannot be
// rebuilt from the hit points at load: a hit shows the stage of the hit
// points it found, so the stage lags one hit behind them, and a structure
// repaired to below three fifths keeps its higher stage. A loaded structure
// that burned would otherwise light a fire it has already shown, or miss one
// it has not.
#include "core/save/save_load_manager.h"
#include "units/unit/unit.h"

namespace {
constexpr u8 MAX_FIRE_STAGE = 3;
}  // namespace

i32 Unit::SL_Fire_Stage(SaveLoadManager* s) {
    if (!s->SL1(&damageStage)) return 0;
    return !s->IsLoading() || damageStage <= MAX_FIRE_STAGE;
}
