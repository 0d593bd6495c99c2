/*
 * Flashes an owner by setting its light colour to the row's colour and to white in turn, one
 * change per Process call. StartSFXFlicker turns away missing and unsuitable owners first, because
 * the class uses its owner without a null check. Start schedules the job, and phase then remembers
 * which colour comes next. The flicker ends by its count of flashes, by the owner's death or,
 * under SFX_LOOP_STATE, by the loss of the status.
 */
#include "effects/light/sfx_flicker.h"

#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/unit/can_show_sfx.h"

namespace {
constexpr float FLICKER_WHITE = 255.0f;
}

SFXFlicker::SFXFlicker() : SFXObjectBase(SFX_FLICKER_ID, false) {
    registered = 1;
}

SFXFlicker::SFXFlicker(const SFXStartInfo& start, bool reg) : SFXObjectBase(SFX_FLICKER_ID, reg) {
    info = start;
    owner = info.owner;
    period = Row().Intensity_S;
    flash[0] = static_cast<float>(Row().Color_SR);
    flash[1] = static_cast<float>(Row().Color_SG);
    flash[2] = static_cast<float>(Row().Color_SB);
    registered = reg ? 1 : 0;
}

void SFXFlicker::Set_Owner_Colour(float r, float g, float b) {
    owner->SetLightColor(r, g, b);
}

i32 SFXFlicker::Start() {
    owner->GetLightColor(&ownerColour[0], &ownerColour[1], &ownerColour[2]);
    if (!Schedule(Job, SFX_STEP_TICKS)) return 0;
    state = SFX_STATE_RUNNING;
    if (registered) Hold_Owner();
    OnPlaced();
    return 1;
}

i32 SFXFlicker::Job(Task* task) {
    return Job_Of<SFXFlicker>(task);
}

// Returns 1 on every path; the end shows in the state alone.
i32 SFXFlicker::Process() {
    // Tested before death, so an owner that lost the status goes back to white, while the death
    // branch leaves the colour as it is.
    if (info.loopType == SFX_LOOP_STATE && Owner_Lost_State()) {
        Set_Owner_Colour(FLICKER_WHITE, FLICKER_WHITE, FLICKER_WHITE);
        state = SFX_STATE_FINISHED;
        return 1;
    }
    if (Owner_Dead()) {
        state = SFX_STATE_FINISHED;
        return 1;
    }
    if (phase == 0) {
        Set_Owner_Colour(flash[0], flash[1], flash[2]);
        phase = 1;
    } else {
        // When this fails, the flash colour stays and phase remains 1. The count below still
        // grows, now on each call instead of every second one, so a limit by count is still
        // reached.
        if (Row().Argument != SFX_ARGUMENT_NOTURN && CanShowSFXOn(owner, &Row())) {
            Set_Owner_Colour(FLICKER_WHITE, FLICKER_WHITE, FLICKER_WHITE);
            phase = 0;
        }
        count = SFX_Count_Up(count, 1);
    }
    owner->OnPlaced();
    // With a time value of 2 and both colours shown, calls 2 and 4 raise the count to 1 and 2, and
    // call 4 finishes.
    if (info.loopType != SFX_LOOP_STATE && static_cast<i64>(count) >= info.timeValue)
        state = SFX_STATE_FINISHED;
    return 1;
}

i32 SFXFlicker::SL(SaveLoadManager* s) {
    return SL_Parts(s, 655123, "SFXFlicker::SL ERROR0", 655123, "SFXFlicker::SL ERROR1");
}

i32 SFXFlicker::DoSL(SaveLoadManager* s) {
    if (!SL_Owner(s) || !s->SL4(&count) || !SL_Info(s) || !s->SL4(&state) || !s->SL4(&period) ||
        !s->SL1(&phase) || !s->SL12(flash))
        return 0;
    if (!s->IsLoading()) return 1;
    if (state < SFX_STATE_FINISHED || state > SFX_STATE_RUNNING || phase > 1) return 0;
    // A running flicker needs its owner at the next Process; a finished one may load without.
    return state == SFX_STATE_FINISHED || owner != nullptr;
}

i32 StartSFXFlicker(SFXStartInfo info, i32 registerFlag, i32 structuresAllowed, i32) {
    K2Object* owner = info.owner;
    // The null test has to stay first, since the other two use the owner.
    if (!owner || (!structuresAllowed && owner->IsStructure()) || !CanShowSFXOn(owner, &info.Row()))
        return 1;
    auto* flicker = new SFXFlicker(info, registerFlag != 0);
    if (!flicker) Report_System_Error(124535, "new SFXFlicker ERROR in StartSFXFlicker\n");
    if (flicker->Start()) return 1;
    delete flicker;
    return 0;
}
