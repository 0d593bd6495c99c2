/*
 * Plays a row's key shape on an owner object. StartSFXKeyAnim builds the controller, Start
 * schedules its job and attaches the shape, and Process advances it until the owner dies or the
 * count is reached.
 */
#include "effects/light/sfx_object.h"
#include "effects/sfx/sfx_cntrl.h"
#include "engine/base/game_services.h"

namespace {
constexpr i32 KEY_PERIOD = 2;
constexpr u32 KEY_ANIM_OWNER_REF = 99993401;
}  // namespace

SFXKeyAnim::SFXKeyAnim(u16 definitionId) {
    id = definitionId;
}

SFXKeyAnim::SFXKeyAnim(const SFXStartInfo& start) : SFXCntrl(start, start.Row().KeyID, KEY_PERIOD) {
    id = SFX_KEY_ANIM_ID;
    Register();
}

// Scheduling comes first, so a refusal returns before the owner gets a reference or a shape.
i32 SFXKeyAnim::Start() {
    if (!Schedule(SFXKeyAnimJob)) return 0;
    const SFXDef& row = info.Row();
    owner->AddRef(0, KEY_ANIM_OWNER_REF);
    owner->SetKeyShape(animId, row.Tex_Mjr, row.Tex_Mnr, row.Tex_Cut);
    owner->OnPlaced();
    return 1;
}

i32 SFXKeyAnim::Process() {
    if (Owner_Dead()) {
        cntrlState = SFX_CNTRL_FINISHED;
        return 0;
    }
    // Only a step that returns 0 is counted, so under SFX_LOOP_COUNT a timeValue of 3 needs three
    // such steps from a count of 0. Other loop types run until the owner dies.
    if (owner->StepKeyShape() == 0) count = SFX_Count_Up(count, 1);
    if (info.loopType == SFX_LOOP_COUNT && static_cast<i64>(count) >= info.timeValue) {
        owner->ClearKeyShape();
        cntrlState = SFX_CNTRL_FINISHED;
        return 0;
    }
    return 1;
}

i32 SFXKeyAnim::SL(SaveLoadManager* s) {
    if (!K2ObjChild::SL(s)) return 0;
    if (!DoSL(s)) Report_System_Error(77123, "SFXKeyAnim::SL ERROR0");
    return 1;
}

// Returns 0 and deletes the controller when there is no owner, the owner already has a key shape,
// or Start fails.
i32 StartSFXKeyAnim(SFXStartInfo info) {
    auto* c = new SFXKeyAnim(info);
    if (!c) Report_System_Error(22476, "new SFXKeyAnim ERROR in StartSFXKeyAnim\n");
    // The owner is asked about its key shape only once it is known to exist.
    if (!c->owner || c->owner->HasKeyShape() || !c->Start()) {
        delete c;
        return 0;
    }
    return 1;
}
