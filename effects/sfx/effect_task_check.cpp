/*
 * Compares the live effects with the scheduler's tasks and stops at the first mismatch.
 * Check_Effect_Tasks walks the instance table and then the screen effect table. For an instance,
 * Object_Agrees picks the family by class and gives Stepped_Once that family's jobs and whether
 * the effect runs. Both tables and the task ring must already be filled.
 */
#include "effects/sfx/effect_task_check.h"

#include <iterator>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "effects/batch/batch_fximg.h"
#include "effects/fximg/fximg.h"
#include "effects/light/sfx_fade.h"
#include "effects/light/sfx_flicker.h"
#include "effects/light/sfx_light.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/sfx/sfx_table.h"

namespace {

const JobFn FXIMG_JOBS[] = {FXImg::Job,           FXImg::Attached_Job, FXImg::Overlay_Job,
                            FXImg::Countdown_Job, FXImg::Loop_Job,     FXImg::Drift_Job,
                            FXImg::SFX_Job,       BatchFXImg::Job};
const JobFn LIGHT_JOBS[] = {SFXLight::Job, SFXFadeIn::Job, SFXFadeOut::Job, SFXFlicker::Job};
const JobFn CNTRL_JOBS[] = {SFXTextureAnimJob, SFXKeyAnimJob};
const JobFn SFX_JOBS[] = {SFXJob};
// The union of the four family lists: a job added to one of them must be added here too, or a
// second task running it would go uncounted.
const JobFn ALL_JOBS[] = {FXImg::Job,           FXImg::Attached_Job, FXImg::Overlay_Job,
                          FXImg::Countdown_Job, FXImg::Loop_Job,     FXImg::Drift_Job,
                          FXImg::SFX_Job,       BatchFXImg::Job,     SFXLight::Job,
                          SFXFadeIn::Job,       SFXFadeOut::Job,     SFXFlicker::Job,
                          SFXTextureAnimJob,    SFXKeyAnimJob,       SFXJob};

template <std::size_t N>
i32 Count(const void* effect, const JobFn (&jobs)[N]) {
    return Count_Tasks_Naming(effect, jobs, static_cast<i32>(N));
}

// At most one effect task names the effect, and one of its own family's
// when it runs.
template <std::size_t N>
bool Stepped_Once(const void* effect, bool runs, const JobFn (&family)[N]) {
    // A running light with a light task and an image task counts 2 and fails here. With the image
    // task alone it counts 1 and passes, but fails the family test below. A finished effect may
    // have one task or none.
    if (Count(effect, ALL_JOBS) > 1) return false;
    return !runs || Count(effect, family) == 1;
}

// The K2Object pointer o is passed on, not the cast e, because lights and controllers schedule
// themselves under their K2Object address.
bool Object_Agrees(K2Object* o) {
    if (auto* e = dynamic_cast<FXImg*>(o))
        return Stepped_Once(o, e->Running() != FXIMG_FINISHED, FXIMG_JOBS);
    if (auto* e = dynamic_cast<SFXObjectBase*>(o))
        return Stepped_Once(o, e->State() == SFX_STATE_RUNNING, LIGHT_JOBS);
    if (auto* e = dynamic_cast<SFXCntrl*>(o))
        return Stepped_Once(o, e->cntrlState == SFX_CNTRL_RUNNING, CNTRL_JOBS);
    // Objects outside the three families are not checked.
    return true;
}

}  // namespace

// Without an instance table the first walk is skipped, but the screen effects are still checked.
i32 Check_Effect_Tasks() {
    if (InstTbl)
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && !Object_Agrees(InstTbl[i])) return 0;
    // A screen effect lives while its list runs: it always has its task.
    for (i32 slot = 0; slot < SFX_TABLE_CAPACITY; ++slot)
        if (SFX* sfx = SFX_At(slot); sfx && !Stepped_Once(sfx, true, SFX_JOBS)) return 0;
    return 1;
}
