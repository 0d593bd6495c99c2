/*
 * Lays a texture shape over an owner object and steps it from a scheduled job. Start sets the
 * owner's draw mode, light colour and shape from the row; Process advances the shape and, when the
 * effect ends, clears the shape and sets draw mode B to 0. What ends it depends on the loop type:
 * a count, elapsed time or a lost state.
 */
#include "effects/light/sfx_object.h"
#include "effects/sfx/sfx_cntrl.h"
#include "engine/base/game_services.h"

namespace {
constexpr i32 DEFAULT_PERIOD = 2;
constexpr u32 TEXTURE_ANIM_OWNER_REF = 99993400;
}  // namespace

SFXTextureAnim::SFXTextureAnim(u16 definitionId) {
    id = definitionId;
}

// A cutDelay of 0 means the default period of 2; any other value is the period itself. The flag
// chooses the id and whether the controller is registered.
SFXTextureAnim::SFXTextureAnim(const SFXStartInfo& start, i32 registerFlag)
    : SFXCntrl(start, start.Row().tex,
               start.Row().cutDelay != 0 ? start.Row().cutDelay : DEFAULT_PERIOD) {
    id = registerFlag ? SFX_TEXTURE_ANIM_ID : SFX_TEXTURE_ANIM_UNREGISTERED_ID;
    if (registerFlag) Register();
}

i32 SFXTextureAnim::Start() {
    if (!Schedule(SFXTextureAnimJob)) return 0;
    const SFXDef& row = info.Row();
    if (row.Argument == SFX_LIGHT_DISABLE) {
        SetRenderOption2(0);
        SetDrawModeA(1);
    }
    // The || binds tighter than ?:, so the mode is 1 if either condition holds and 2 otherwise.
    owner->SetDrawModeB(row.lightBlendFlag == 1 || row.Intensity_S != 0 ? 1 : 2);
    owner->SetLightColor(static_cast<float>(row.Color_SR), static_cast<float>(row.Color_SG),
                         static_cast<float>(row.Color_SB));
    // An unregistered controller takes no reference on its owner.
    if (Registered()) owner->AddRef(0, TEXTURE_ANIM_OWNER_REF);
    owner->SetTextureShape(animId, 1, 1, 0);
    owner->OnPlaced();
    return 1;
}

i32 SFXTextureAnim::Process() {
    const bool stateLost = info.loopType == SFX_LOOP_STATE &&
                           !owner->TestEffect(static_cast<i32>(SFX_State_Mask1(info.timeValue)),
                                              static_cast<i32>(SFX_State_Mask2(info.timeValue)));
    if (Owner_Dead() || stateLost) {
        cntrlState = SFX_CNTRL_FINISHED;
        owner->SetDrawModeB(0);
        owner->ClearTextureShape();
        return 0;
    }
    // SFX_LOOP_COUNT counts only steps that return 0, while SFX_LOOP_TIME adds the period on each
    // call: with period 2 and timeValue 24, the twelfth call from a count of 0 reaches the end.
    if (info.loopType == SFX_LOOP_COUNT) {
        if (owner->StepTextureShape() == 0) count = SFX_Count_Up(count, 1);
    } else {
        owner->StepTextureShape();
        if (info.loopType == SFX_LOOP_TIME) count = SFX_Count_Up(count, period);
    }
    if (static_cast<i64>(count) >= info.timeValue) {
        owner->SetDrawModeB(0);
        // Start tinted the owner with the row's colour; full white replaces it here.
        owner->SetLightColor(255.0f, 255.0f, 255.0f);
        owner->ClearTextureShape();
        cntrlState = SFX_CNTRL_FINISHED;
        return 0;
    }
    owner->OnPlaced();
    return 1;
}

// Saving and loading share this path, so the base part must stay ahead of the controller's own
// fields.
i32 SFXTextureAnim::SL(SaveLoadManager* s) {
    // The drawable part reports a save it cannot make; a load it refuses
    // fails here.
    if (!K2ObjChild::SL(s)) return 0;
    if (!DoSL(s)) Report_System_Error(664128, "SFXTextureAnim::SL ERROR0");
    return 1;
}

// A controller whose Start fails is deleted here, and the caller gets 0.
i32 StartSFXTextureAnim(SFXStartInfo info, i32 registerFlag) {
    auto* c = new SFXTextureAnim(info, registerFlag);
    if (!c) Report_System_Error(12476, "new SFXTextureAnim ERROR in StartSFXTextureAnim\n");
    if (c->Start()) return 1;
    delete c;
    return 0;
}
