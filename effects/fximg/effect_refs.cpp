// The effects' share of the reference census of a loaded game. An image
// effect holds itself while it runs and its owner while it has one; a
// smoke, a light and an animation controller hold themselves while their
// task runs, and their owner when they took it; a screen effect's task
// holds the effect's owner.
#include "core/instance/instance_table.h"
#include "core/object/ref_census.h"
#include "core/sched/scheduler.h"
#include "effects/fximg/fximg.h"
#include "effects/light/sfx_fade.h"
#include "effects/light/sfx_flicker.h"
#include "effects/light/sfx_light.h"
#include "effects/light/sfx_object.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/smoke/smoke_img.h"

namespace {

bool Is_Light_Job(JobFn job) {
    return job == SFXLight::Job || job == SFXFadeIn::Job || job == SFXFadeOut::Job ||
           job == SFXFlicker::Job;
}

void Count_Task(RefCensus& census, Task* t) {
    if (t->job == SFXJob) {
        if (auto* sfx = static_cast<SFX*>(t->firstArg)) census.Add(sfx->owner);
        return;
    }
    auto* o = static_cast<K2Object*>(t->firstArg);
    if (t->job == SmokeImg::Job) {
        if (auto* smoke = dynamic_cast<SmokeImg*>(o)) {
            census.Add(smoke);
            census.Add(smoke->GetOwner());
        }
        return;
    }
    if (Is_Light_Job(t->job)) {
        if (auto* light = dynamic_cast<SFXObjectBase*>(o)) {
            census.Add(light);
            if (light->Holds_Owner()) census.Add(light->GetOwner());
        }
        return;
    }
    if (t->job == SFXKeyAnimJob || t->job == SFXTextureAnimJob) {
        auto* c = dynamic_cast<SFXCntrl*>(o);
        if (!c) return;
        census.Add(c);
        auto* texture = dynamic_cast<SFXTextureAnim*>(c);
        if (!texture || texture->Registered()) census.Add(c->owner);
    }
}

void Count_Effect_References(RefCensus& census) {
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        auto* fx = dynamic_cast<FXImg*>(InstTbl[i]);
        if (!fx) continue;
        if (fx->GetLifeState() == 0) census.Add(fx);
        census.Add(fx->GetAttachedTarget());
    }
    For_Each_Ring_Task([&](Task* t) { Count_Task(census, t); });
}

}  // namespace

void Install_Effect_Ref_Counter() {
    Add_Ref_Counter(Count_Effect_References);
}
