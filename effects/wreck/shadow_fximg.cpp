// The wreck's fall, landing and break-up, and its shadow.
#include "effects/wreck/shadow_fximg.h"

#include <algorithm>
#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/object_grid.h"
#include "core/save/save_load_manager.h"
#include "core/shell/game_random.h"
#include "core/tables/sfx_tables.h"
#include "effects/sfx/sfx.h"
#include "units/shadow/unit_shadow.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/unit_hooks.h"
#include "world/map/impact_hooks.h"
#include "world/map/map.h"

namespace {
constexpr float WRECK_SHRINK = 0.005f;
constexpr float WRECK_TILT = 0.04f;
constexpr float WRECK_ROLL = 0.3f;
constexpr i32 WRECK_BREAK_STEPS = 40;
constexpr i32 SHADOW_LIFT = 45;
constexpr float SHADOW_DRIFT = -0.37037036f;
constexpr u8 DRAW_SHATTER = 3;
constexpr u8 DRAW_SHATTER_IN_PLACE = 4;
constexpr u8 DRAW_FLING = 6;
constexpr u16 WRECK_PROBE = 3;
constexpr i32 ACTION_FALL = 1;
// A wreck takes its unit's heading, within a turn or two of 0; the game's
// sine serves angles below about 1e5 and has none far beyond.
constexpr float MAX_SAVED_HEADING = 1e5f;

// The map's size in pixels; none without a map.
bool On_Map(i32 px, i32 py) {
    if (!CurrentMap) return false;
    return px >= 0 && py >= 0 && px < CurrentMap->objectColumns * OBJECT_CELL_SIZE &&
           py < CurrentMap->objectRows * OBJECT_CELL_SIZE;
}

// The shadow a wreck carries belongs to the effect, not to the map: the
// map's save skips it, and the loaded wreck falls without one.
class WreckShadow : public UnitShadow {
  public:
    explicit WreckShadow(K2Object* unit) : UnitShadow(unit) {}
    i32 GetShadowFlag() override { return 1; }
};

i32 Team_Colour(i32 team) {
    u8 rgb[3] = {0, 0, 0};
    if (!Unit_Hooks.teamColour || !Unit_Hooks.teamColour(team, rgb)) return 0;
    return static_cast<i32>(u32(rgb[0]) | u32(rgb[1]) << 8 | u32(rgb[2]) << 16);
}

i32 Landing_Code(K2Object* o) {
    ObjectDef* d = o->GetDefinition();
    const i32 flags = d ? d->GetFlags() : 0;
    if (flags == 4) return 67;
    if (flags == 2) return 39;
    return 0;
}
}  // namespace

ShadowFXImg::ShadowFXImg(u16 shadowId, K2Object* unit) : FXImg(shadowId, 1) {
    owner = unit;
    if (unit) shadow = new WreckShadow(unit);
}

ShadowFXImg::~ShadowFXImg() {
    delete shadow;
}

i32 ShadowFXImg::Destroy() {
    if (shadow) shadow->Destroy();
    return K2ObjChild::Destroy();
}

i32 ShadowFXImg::StartWreck(u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play,
                            i32 param) {
    Start(xy, atZ, actionRow, mode, minorRow, play, param);
    if (running == FXIMG_FINISHED) return 0;
    if (owner && owner->GetLayer() != 0) mirror = static_cast<u8>(Game_Random_Below(2));
    shadowScale = scaleX;
    if (shadow) shadow->Place(xy, atZ);
    return 1;
}

i32 ShadowFXImg::Process() {
    const i32 result = FXImg::Process();
    const float h = heading + 1.5707964f;
    const float d = static_cast<float>(probeDistance);
    const i32 px = x + static_cast<i32>(d * Game_Cos(h) + 0.5f);
    const i32 py = y + static_cast<i32>(d * Game_Sin(h) + 0.5f);
    const i32 newZ = z - fallStep;
    if (newZ >= Map_GroundHeight(px, py) && mirror == 0) {
        // A wreck flung off the map ends where it is.
        if (!On_Map(px, py)) {
            running = FXIMG_FINISHED;
            return 1;
        }
        shadowScale -= WRECK_SHRINK;
        wreckPitch -= WRECK_TILT;
        wreckRoll -= WRECK_ROLL;
        SetScaleUniform(shadowScale);
        SetPitch(wreckPitch);
        SetRoll(wreckRoll);
        if (owner) {
            owner->SetHeading(heading);
            owner->SetPitch(wreckPitch);
            owner->SetRoll(wreckRoll);
            owner->SetScaleUniform(shadowScale);
        }
        SetPosition(Pack_XY(px, py), newZ);
        StepFrame();
        running = FXIMG_RUNNING;
        return result;
    }
    return Landed();
}

i32 ShadowFXImg::Landed() {
    running = FXIMG_FINISHED;
    if (!owner) return 1;
    if (parameter == 0) {
        const i32 code = Landing_Code(owner);
        if (code) Create_SFX_At(GetSFXDefByCode(code), Pack_XY(x, y), z);
    }
    if (frame == frameCount) {
        running = FXIMG_RUNNING;
        drawMode = DRAW_SHATTER;
        parameter = 0;
        return 0;
    }
    if (mirror == 1) drawMode = DRAW_SHATTER_IN_PLACE;
    if (parameter < WRECK_BREAK_STEPS) {
        if (shadow) shadow->Destroy();
        running = FXIMG_RUNNING;
        ++parameter;
        return 0;
    }
    parameter = 0;
    return 1;
}

i32 ShadowFXImg::SetPosition(u32 xy, i32 newZ) {
    const i32 w = CurrentMap ? CurrentMap->objectColumns * OBJECT_CELL_SIZE : 1;
    const i32 hgt = CurrentMap ? CurrentMap->objectRows * OBJECT_CELL_SIZE : 1;
    const i32 nx = std::clamp<i32>(Packed_X(xy), 0, std::max(0, w - 1));
    const i32 ny = std::clamp<i32>(Packed_Y(xy), 0, std::max(0, hgt - 1));
    const i32 result = FXImg::SetPosition(Pack_XY(nx, ny), newZ);
    if (shadow) {
        shadow->SetHeading(heading);
        shadow->SetPitch(wreckPitch);
        shadow->SetRoll(wreckRoll);
        shadow->SetScaleUniform(shadowScale);
        const i32 ground = Map_GroundHeight(nx, ny);
        const i32 sy =
            ny - SHADOW_LIFT - static_cast<i32>(static_cast<float>(newZ - ground) * SHADOW_DRIFT);
        shadow->SetPosition(Pack_XY(nx, sy), newZ);
    }
    return result;
}

// The break-up's steps after the death animation's end, and the step that
// ends the wreck: a wreck whose job has ended is saved until it is freed.
i32 ShadowFXImg::FramesPastCount() const {
    return WRECK_BREAK_STEPS + 1;
}

// The wreck plays the unit's own death cut: it is made of the unit's kind.
// Started by the impact, it holds the unit and itself until its job ends.
void Start_Falling_Body(K2Object* unit, i32 action) {
    auto* wreck = new ShadowFXImg(unit->ID(), unit);
    wreck->SetOwnerObject(unit);
    float sx = 1.0f;
    float sy = 1.0f;
    GetUnitScaleById(unit->ID(), &sx, &sy);
    wreck->SetScale(sx, sy);
    i16 p[3];
    unit->GetPosition(p);
    const u8 mode = action == ACTION_FALL ? DRAW_FLING : 0;
    if (!wreck->StartWreck(Pack_XY(p[0], p[1]), p[2], action, mode, 1, FXIMG_PLAY_ONCE, 0)) {
        delete wreck;
        return;
    }
    wreck->SetHeading(unit->GetHeading());
    wreck->SetTeamColour(Team_Colour(unit->GetTeam()));
    wreck->SetProbeDistance(WRECK_PROBE);
}

void Install_Wreck() {
    Impact_Hooks.startFallingBody = Start_Falling_Body;
}

// The shadow is not saved: a loaded wreck falls without one.
i32 ShadowFXImg::DoSL(SaveLoadManager* s) {
    if (!FXImg::DoSL(s)) return 0;
    // The fall probes the ground along the heading: a saved heading that is
    // no number, or too large to have a sine, came from a damaged file.
    if (s->IsLoading() && !(std::fabs(heading) <= MAX_SAVED_HEADING)) return 0;
    return s->SL2(&probeDistance) && s->SL2(&fallStep) && s->SL4(&shadowScale) &&
           s->SL4(&wreckPitch) && s->SL4(&wreckRoll);
}
