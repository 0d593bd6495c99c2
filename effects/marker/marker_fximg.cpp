// The marker effect: its making, its glow and its pulse.
#include "effects/marker/marker_fximg.h"

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

namespace {
constexpr i32 PULSE_TURN = 128;
constexpr float PULSE_STEP = 0.05f;
constexpr float MARKER_RED = 200.0f;
constexpr float MARKER_GREEN = 150.0f;
constexpr float MARKER_PITCH = 1.3f;
}  // namespace

MarkerFXImg::MarkerFXImg(u16 markerId, i32 registerFlag) {
    id = markerId;
    if (markerId != MARKER_PLAIN_ID) {
        definition = Find_Definition(markerId);
        if (!definition)
            Report_System_Error(13000, "Load_Definition Error in FXImg::FXImg(%d)\n", markerId);
        Take_Motion();
        stepInterval = definition->GetParamAC();
    }
    info.deltaSize = info.deltaRed = info.deltaGreen = info.deltaBlue = info.deltaIntensity = 1.0f;
    if (registerFlag) instanceIndex = static_cast<i16>(New_Instance(this));
}

i32 MarkerFXImg::SL(SaveLoadManager* s) {
    if (!FXImg::SL(s)) return 0;
    if (s->IsDigest()) return 1;
    if (!s->SL1(&fogShown)) return 0;
    // The flag is 0 or 1, so a loaded byte above 1 fails the load.
    return !s->IsLoading() || fogShown <= 1;
}

i32 MarkerFXImg::Start(u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play, i32 param) {
    if (!FXImg::Start(xy, atZ, actionRow, mode, minorRow, play, param)) return 0;
    // The glow is set only once the base start has succeeded; a refused start returns 0 before it.
    if (id != MARKER_PLAIN_ID) {
        SetDrawModeB(1);
        SetLightColor(MARKER_RED, MARKER_GREEN, 0.0f);
        pitch = MARKER_PITCH;
    }
    return 1;
}

// The alpha byte counts the pulse: it grows while the count is 0..128 and
// shrinks while it is 129..255.
i32 MarkerFXImg::Process() {
    // A stop request takes effect at the next step, without a last pulse. The result is 1 here
    // too, so the end shows in running and not in the return value.
    if (stopRequest) {
        running = FXIMG_FINISHED;
        return 1;
    }
    // Raised before the test, so the step from 127 to 128 still grows the scale and the one from
    // 128 to 129 is the first to shrink it. After 255 the byte wraps to 0 and growth begins again.
    ++alpha;
    const float d = alpha <= PULSE_TURN ? PULSE_STEP : -PULSE_STEP;
    SetScale(scaleX + d, scaleY + d);
    // With 4 frames the sequence is 0, 1, 2, 3, 0; with a count of 0 the frame stays at 0.
    if (++frame >= frameCount) frame = 0;
    return 1;
}
