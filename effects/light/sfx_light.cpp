/*
 * Runs a light effect in one of two forms: a scaled shape that the object draws itself, or an
 * entry of the light table that becomes a renderer light each frame. The row's variety picks the
 * form in Start, and from then on lightIndex tells them apart, -1 meaning no table entry. Process
 * ages both forms alike, changes size, colour and intensity, and follows the owner. A point light
 * then rewrites its entry, while a shape waits for Draw.
 */
#include "effects/light/sfx_light.h"

#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shape/shape.h"
#include "effects/light/light_table.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "units/motion/motion_cache.h"

i32 Effect_Drawing = 0;

namespace {

// Fatal texts of the shape's three lookups, at the start and at a load.
struct ShapeFailures {
    i32 definitionCode, motionCode, shapeCode;
    const char* definitionText;
    const char* shapeText;
};
constexpr ShapeFailures START_FAILURES{5023400, 2138, 2139,
                                       "Load_Definition Error[%d] in SFXLight::Start\n",
                                       "LIGHT SHAPE NOT EXIST in SFXLight::Start\n"};
constexpr ShapeFailures LOAD_FAILURES{5723400, 21386, 21396,
                                      "Load_Definition Error[%d] in SFXLight::DoSL\n",
                                      "LIGHT SHAPE NOT EXIST in SFXLight::DoSL\n"};
// A radius that a damaged save's delta would push past the integers stays.
i32 Grown(i32 radius, float delta) {
    const float r = static_cast<float>(radius) + delta;
    // Written as a negated range test so that a NaN, which fails both comparisons, also keeps the
    // old radius. The conversion below cuts towards zero: radius 10 with a delta of 2.75 gives 12,
    // with -0.5 it gives 9.
    if (!(r > -2147483648.0f && r < 2147483648.0f)) return radius;
    return static_cast<i32>(r);
}

}  // namespace

SFXLight::SFXLight() : SFXObjectBase(SFX_LIGHT_ID, false) {}

SFXLight::SFXLight(const SFXStartInfo& start) : SFXObjectBase(SFX_LIGHT_ID, true) {
    info = start;
    const SFXDef& row = Row();
    red = static_cast<float>(row.Color_SR);
    green = static_cast<float>(row.Color_SG);
    blue = static_cast<float>(row.Color_SB);
    intensity = static_cast<float>(row.Intensity_S);
    // The row's size is a diameter; 25 gives a radius of 12.
    radius = row.Size_S / 2;
    // Owner class SFX_OWNER_THIS without an owner is not fatal here, unlike for the fades: the
    // light falls back to the record's position.
    if (info.ownerClass == SFX_OWNER_THIS && info.owner) {
        owner = info.owner;
        i16 p[3] = {};
        owner->GetPosition(p);
        lx = p[0];
        ly = p[1];
        lz = p[2];
    } else {
        lx = Packed_X(info.position);
        ly = Packed_Y(info.position);
        lz = static_cast<i16>(info.z);
    }
}

// Each lookup feeds the next: the row's ID gives the definition, its name with .MOT added gives
// the motion, and the motion gives the shape. A definition named LAMP asks for LAMP.MOT.
void SFXLight::Take_Shape(bool loading) {
    const ShapeFailures& f = loading ? LOAD_FAILURES : START_FAILURES;
    const i32 defId = Row().ID;
    definition = Load_Definition(static_cast<u16>(defId));
    if (!definition) Report_System_Error(f.definitionCode, f.definitionText, defId);
    char name[64];
    // The buffer holds 63 characters and the end mark; a longer name is cut, not overrun.
    std::snprintf(name, sizeof name, "%s.MOT", definition->GetName());
    motion = Get_Motion(defId, name);
    if (!motion) {
        if (loading) Report_System_Error(f.motionCode, "INVALID LIGHT MOTION in SFXLight::DoSL\n");
        Report_System_Error(
            f.motionCode, "INVALID LIGHT MOTION in SFXLight::Start, ID[%d] mot[%s]\n", defId, name);
    }
    Shape* s = motion->GetShape(1, 1, 1);
    if (!s) Report_System_Error(f.shapeCode, "%s", f.shapeText);
    SetMotion(s);
}

// Fits the shape to the light's diameter: radius 32 on a shape 128 wide and 64 high gives scales
// of 0.5 and 1.0. Needs a shape with non-zero sides.
void SFXLight::Rescale() {
    SetScale(2.0f * static_cast<float>(radius) / static_cast<float>(shape->GetWidth()),
             2.0f * static_cast<float>(radius) / static_cast<float>(shape->GetHeight()));
}

void SFXLight::Write_Entry() {
    // Fatal for a free entry, so call this only while lightIndex is held.
    LightEntry* e = Index2Light(lightIndex);
    e->red = red / SFX_CHANNEL_MAX;
    e->green = green / SFX_CHANNEL_MAX;
    e->blue = blue / SFX_CHANNEL_MAX;
    e->intensity = intensity;
    e->x = lx;
    e->y = ly;
    e->z = lz;
    e->kind = LIGHT_KIND_EFFECT;
    e->range = radius;
    // The channels were already divided down to shares, so Light_Table_Add_Frame must not multiply
    // them by 255.
    e->colourScale = 0;
}

// The light table is asked first: a refused point light must leave neither
// a task nor an owner reference behind.
i32 SFXLight::Start() {
    const bool shaped = Shaped();
    if (!shaped) {
        lightIndex = AllocLight();
        if (lightIndex == -1) return 0;
    }
    if (!Schedule(Job, 0)) {
        // Gives the entry back before the caller deletes the light; otherwise it would stay in use
        // with no holder.
        if (lightIndex != -1) FreeLight(lightIndex);
        lightIndex = -1;
        return 0;
    }
    state = SFX_STATE_RUNNING;
    Hold_Owner();
    if (shaped) {
        // The shape has to be there before Rescale, which divides by its width and height.
        Take_Shape(false);
        Place(Pack_XY(lx, ly), lz);
        Rescale();
    } else {
        Write_Entry();
    }
    OnPlaced();
    return 1;
}

i32 SFXLight::Job(Task* task) {
    return Job_Of<SFXLight>(task);
}

i32 SFXLight::Process() {
    // The time is checked before elapsed grows, so a time value of 0 ends the light at its first
    // Process.
    const bool ended = (info.loopType == SFX_LOOP_DIE && Owner_Dead()) ||
                       static_cast<i64>(elapsed) >= info.timeValue ||
                       (info.loopType == SFX_LOOP_STATE && Owner_Lost_State());
    if (ended) {
        state = SFX_STATE_FINISHED;
        // The index goes with the entry: another light may take it next.
        if (lightIndex != -1) FreeLight(lightIndex);
        lightIndex = -1;
        OnPlaced();
        return 0;
    }
    elapsed = SFX_Count_Up(elapsed, SFX_STEP_TICKS);
    const bool point = lightIndex != -1;
    if (info.deltaSize != 0.0f) {
        radius = Grown(radius, info.deltaSize);
        // A point light needs no rescale: Write_Entry hands its new radius over as the range.
        if (shape && !point) Rescale();
    }
    if (info.deltaRed != 0.0f || info.deltaGreen != 0.0f || info.deltaBlue != 0.0f) {
        // Moves by twice the delta like the fades: green 40 with a delta of 5 becomes 50. Only the
        // channels are clamped, not the intensity.
        red = SFX_Clamp_Channel(red + 2.0f * info.deltaRed);
        green = SFX_Clamp_Channel(green + 2.0f * info.deltaGreen);
        blue = SFX_Clamp_Channel(blue + 2.0f * info.deltaBlue);
    }
    if (info.deltaIntensity != 0.0f) intensity += 2.0f * info.deltaIntensity;
    if (info.ownerClass == SFX_OWNER_THIS && owner) {
        i16 p[3] = {};
        owner->GetPosition(p);
        // The position is set again only when the owner has moved on at least one axis.
        if (p[0] != lx || p[1] != ly || p[2] != lz) {
            lx = p[0];
            ly = p[1];
            lz = p[2];
            SetPosition(Pack_XY(lx, ly), lz);
        }
    }
    // Comes last, so that the entry gets this step's size, colour and position together.
    if (point) Write_Entry();
    return 1;
}

i32 SFXLight::Draw(u32 clipUL, u32 clipLR, u32 view) {
    // Light_Table_Add_Frame shows the point lights, so there is nothing to draw for them here.
    if (lightIndex != -1 || !shape) return 0;
    const SFXDef& row = Row();
    shape->SetFrame(frame);
    shape->SetScaleXY(scaleX, scaleY);
    shape->SetOrientation(row.DST_Dir, row.DST_Slp, row.DST_Tlt);
    shape->SetColor(red, green, blue);
    Attach_Key();
    shape->SetDrawZ(z);
    const i32 sx = x + Packed_X(view);
    const i32 sy = y + Packed_Y(view);
    // Raised just for the passes below and lowered right after, so that shapes drawn later are not
    // taken for effects.
    Effect_Drawing = 1;
    const i32 passes = Is_3D_Driver() ? 2 : 1;
    for (i32 k = 0; k < passes; ++k) shape->DrawClipped(clipUL, clipLR, sx, sy);
    Effect_Drawing = 0;
    return 1;
}

i32 StartSFXLight(SFXStartInfo info) {
    auto* light = new SFXLight(info);
    if (!light) Report_System_Error(7234, "new SFXLight ERROR in StartSFXLight\n");
    if (light->Start()) return 1;
    // A failed Start has already returned its table entry and took no owner reference, so deleting
    // is enough.
    delete light;
    return 0;
}
