/*
 * Moves a colour and an intensity step by step on an owner or on the scene lights, and keeps
 * fade-outs and fade-ins in pairs. A starter function builds the object, Start schedules its job
 * and applies the first colour, and Process then steps the colour until the time is over. A
 * fade-out holds its last colour and then asks for the fade-in itself; the end of that fade-in
 * permits the next fade-out. The pairing lives in the counters and the fadeOutAllowed flag of
 * Light_Table, not in the fades.
 */
#include "effects/light/sfx_fade.h"

#include "core/instance/instance_table.h"
#include "core/tables/sfx_tables.h"
#include "effects/light/light_table.h"
#include "effects/sfx/sfx.h"
#include "effects/shapes/scene_light.h"
#include "engine/base/game_services.h"
#include "render3d/math/light.h"

namespace {
constexpr i32 FADE_OWNER_CODE = 4231128;

void Light_Scene(i32 index, float r, float g, float b, float intensity) {
    Light3D* l = Scene_Lights[index];
    // A scene light that does not exist is passed over, so a fade can run without it.
    if (!l) return;
    Light3D_SetColour(l, r, g, b);
    Light3D_SetIntensity(l, intensity);
}
}  // namespace

void SFXFade::Take_Start(const SFXStartInfo& start, const char* noOwnerText) {
    info = start;
    if (info.ownerClass == SFX_OWNER_THIS) {
        if (!info.owner) Report_System_Error(FADE_OWNER_CODE, "%s", noOwnerText);
        owner = info.owner;
    } else {
        // The other owner classes tint scene lights, so an owner left in the start record is
        // dropped.
        info.owner = nullptr;
    }
    const SFXDef& row = Row();
    red = static_cast<float>(row.Color_SR);
    green = static_cast<float>(row.Color_SG);
    blue = static_cast<float>(row.Color_SB);
    intensity = static_cast<float>(row.Intensity_S);
}

void SFXFade::Apply() {
    const float r = red / SFX_CHANNEL_MAX;
    const float g = green / SFX_CHANNEL_MAX;
    const float b = blue / SFX_CHANNEL_MAX;
    switch (info.ownerClass) {
        case SFX_OWNER_THIS:
            owner->SetColorScale(r, g, b, intensity);
            owner->OnPlaced();
            return;
        case SFX_OWNER_MAP:
        case SFX_OWNER_UNIT:
        case SFX_OWNER_STRUCTURE:
            // Owner classes 2, 3 and 4 become scene lights 0, 1 and 2.
            Light_Scene(info.ownerClass - SFX_OWNER_MAP, r, g, b, intensity);
            return;
        default:
            for (i32 i = 0; i < SCENE_LIGHT_COUNT; ++i) Light_Scene(i, r, g, b, intensity);
    }
}

i32 SFXFade::Start_Fade(JobFn job) {
    // Scheduling comes first: when it is refused, no light is tinted and no owner reference is
    // taken, and the caller can simply delete the fade.
    if (!Schedule(job, SFX_STEP_TICKS)) return 0;
    state = SFX_STATE_RUNNING;
    Apply();
    Hold_Owner();
    return 1;
}

// Process asks this before it steps, so a time value of 0 is over at the first call, before any
// change of colour.
bool SFXFade::Duration_Over() {
    return (info.loopType == SFX_LOOP_DIE && Owner_Dead()) ||
           static_cast<i64>(elapsed) >= info.timeValue;
}

void SFXFade::Step_Colour() {
    elapsed = SFX_Count_Up(elapsed, SFX_STEP_TICKS);
    // With no deltas the target keeps the colour Start_Fade gave it, and only the time moves on.
    if (info.deltaRed == 0.0f && info.deltaGreen == 0.0f && info.deltaBlue == 0.0f &&
        info.deltaIntensity == 0.0f)
        return;
    // A step adds twice the delta: red 100 with a delta of -3 goes to 94, then 88. The three
    // channels are clamped, the intensity is not.
    red = SFX_Clamp_Channel(red + 2.0f * info.deltaRed);
    green = SFX_Clamp_Channel(green + 2.0f * info.deltaGreen);
    blue = SFX_Clamp_Channel(blue + 2.0f * info.deltaBlue);
    intensity += 2.0f * info.deltaIntensity;
    Apply();
}

SFXFadeIn::SFXFadeIn(const SFXStartInfo& start) : SFXFade(SFX_FADE_IN_ID, true) {
    Take_Start(start, "GIVE ME OWNER in SFXFadeIn::SFXFadeIn\n");
}

i32 SFXFadeIn::Start() {
    return Start_Fade(Job);
}

i32 SFXFadeIn::Job(Task* task) {
    return Job_Of<SFXFadeIn>(task);
}

i32 SFXFadeIn::Process() {
    if (Duration_Over()) {
        // Switches off the owner's colour scale, which SFXFadeOut::Start switches on.
        if (info.ownerClass == SFX_OWNER_THIS) owner->SetColorScaleOn(0);
        state = SFX_STATE_FINISHED;
        return 0;
    }
    Step_Colour();
    return 1;
}

void SFXFadeIn::On_Finish() {
    Light_Table.fadeOutAllowed = 1;
}

SFXFadeOut::SFXFadeOut(const SFXStartInfo& start) : SFXFade(SFX_FADE_OUT_ID, true) {
    Take_Start(start, "GIVE ME OWNER in SFXFadeOut::SFXFadeOut\n");
}

i32 SFXFadeOut::Start() {
    if (!Start_Fade(Job)) return 0;
    if (info.ownerClass == SFX_OWNER_THIS) owner->SetColorScaleOn(1);
    return 1;
}

i32 SFXFadeOut::Job(Task* task) {
    return Job_Of<SFXFadeOut>(task);
}

// The fade-in of code 29 with no owner at the map origin, its deltas from
// its own first row.
void SFXFadeOut::Start_Fade_In() {
    const SFXDef* list = GetSFXDefByCode(FADE_IN_EFFECT_CODE);
    if (!list) return;
    StartSFXFadeIn(SFX_Row_Record(list, 0));
}

i32 SFXFadeOut::Process() {
    if (Duration_Over()) {
        const bool ownerDied = info.loopType == SFX_LOOP_DIE && Owner_Dead();
        if (!ownerDied) {
            // Elapsed no longer moves here, so Duration_Over stays true and each call adds one to
            // hold. Calls 1 to 69 return early and call 70 starts the fade-in. A fade whose owner
            // died under SFX_LOOP_DIE skips the wait.
            hold = SFX_Count_Up(hold, 1);
            if (hold < FADE_HOLD_STEPS) return 1;
        }
        Start_Fade_In();
        state = SFX_STATE_FINISHED;
        return 0;
    }
    Step_Colour();
    return 1;
}

// Run it after the scene lights are made again, or their new white would cover the tint. Fades on
// an owner are left out, as their target is not a scene light. The cast holds because both
// accepted types derive from SFXFade.
void Reapply_Scene_Fades() {
    if (!InstTbl) return;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || (o->GetMajorType() != MAJOR_SFXFADEIN && o->GetMajorType() != MAJOR_SFXFADEOUT))
            continue;
        auto* fade = static_cast<SFXFade*>(o);
        if (fade->State() == SFX_STATE_RUNNING && fade->Info().ownerClass != SFX_OWNER_THIS)
            fade->Apply();
    }
}

// Passes only when the started fade-outs lead by exactly one: 3 fade-outs against 2 fade-ins start
// one, 3 against 3 are refused.
i32 StartSFXFadeIn(SFXStartInfo info) {
    LightTable& t = Light_Table;
    // The counters come from a saved game as they stand: they wrap.
    if (SFX_Count_Up(t.fadeInsStarted, 1) != t.fadeOutsStarted) return 0;
    auto* fade = new SFXFadeIn(info);
    if (!fade) Report_System_Error(124535, "new SFXFadeIn ERROR in StartSFXFadeIn\n");
    if (!fade->Start()) {
        delete fade;
        return 0;
    }
    // Counted only after a successful start, so a refused schedule leaves the pair open for
    // another try.
    t.fadeInsStarted = SFX_Count_Up(t.fadeInsStarted, 1);
    return 1;
}

i32 StartSFXFadeOut(SFXStartInfo info) {
    LightTable& t = Light_Table;
    // Requests count even when refused; the started count and the closed flag below change only
    // once the fade runs.
    t.fadeOutRequests = SFX_Count_Up(t.fadeOutRequests, 1);
    if (t.fadeOutAllowed != 1) return 0;
    auto* fade = new SFXFadeOut(info);
    if (!fade) Report_System_Error(124535, "new SFXFadeIn ERROR in StartSFXFadeOut\n");
    if (!fade->Start()) {
        delete fade;
        return 0;
    }
    t.fadeOutsStarted = SFX_Count_Up(t.fadeOutsStarted, 1);
    t.fadeOutAllowed = 0;
    return 1;
}
