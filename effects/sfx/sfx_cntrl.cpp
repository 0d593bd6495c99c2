#include "effects/sfx/sfx_cntrl.h"

#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "effects/sfx/sfx_starters.h"
#include "engine/base/game_services.h"

namespace {
constexpr u32 CNTRL_REF = 99993400;
constexpr u32 FIRST_STEP_DELAY = 2;
}  // namespace

SFXCntrl::SFXCntrl(const SFXStartInfo& start, i32 animation, i32 stepPeriod)
    : owner(start.owner), animId(animation), period(stepPeriod), info(start) {}

SFXCntrl::~SFXCntrl() {
    if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
}

void SFXCntrl::Register() {
    instanceIndex = static_cast<i16>(New_Instance(this));
}

// The owner is asked for first: a controller refused without one is deleted
// by its starter and must leave no task behind.
bool SFXCntrl::Schedule(i32 (*job)(Task*)) {
    if (!owner || !AddTask(job, static_cast<K2Object*>(this), nullptr, FIRST_STEP_DELAY))
        return false;
    cntrlState = SFX_CNTRL_RUNNING;
    return true;
}

i32 SFXCntrl::DoSL(SaveLoadManager* s) {
    i32 ownerIndex = owner ? owner->InstanceIndex() : -1;
    if (!s->SL4(&ownerIndex) || !s->SL4(&animId) || !s->SL4(&period) || !s->SL4(&cntrlState) ||
        !s->SL4(&count) || !SFXDef_DoSL(&info, s))
        return 0;
    if (!s->IsLoading()) return 1;
    // A saved controller is registered: it must stand at its own index.
    if (instanceIndex < 0 || Saved_Instance(instanceIndex) != this) return 0;
    owner = nullptr;
    if (ownerIndex != -1 && !(owner = Saved_Instance(ownerIndex))) return 0;
    info.owner = owner;
    // A running controller steps its owner every period ticks.
    if (cntrlState == SFX_CNTRL_FINISHED) return 1;
    return cntrlState == SFX_CNTRL_RUNNING && owner && period > 0 && info.list;
}

// The job of both controllers: a step each period, the end at state 0.
static i32 Cntrl_Job(Task* task, SFXCntrl* c, bool releaseOwner) {
    task->due += static_cast<u32>(c->period);
    c->Process();
    if (c->cntrlState != SFX_CNTRL_FINISHED) return 1;
    if (releaseOwner && c->owner) c->owner->Release(0, CNTRL_REF);
    c->Release(0, CNTRL_REF);
    return 0;
}

i32 SFXTextureAnimJob(Task* task) {
    auto* c = Task_Arg_As<SFXTextureAnim, K2Object>(task);
    return c ? Cntrl_Job(task, c, c->Registered()) : 0;
}

i32 SFXKeyAnimJob(Task* task) {
    auto* c = Task_Arg_As<SFXKeyAnim, K2Object>(task);
    return c ? Cntrl_Job(task, c, true) : 0;
}

K2Object* MakeSFXCntrl(u16 id, i32 type) {
    if (type == MAJOR_SFXTEXTUREANIM) return new SFXTextureAnim(id);
    if (type == MAJOR_SFXKEYANIM) return new SFXKeyAnim(id);
    Report_System_Error(864291, "MakeSFXCntrl ERROR0");
}
