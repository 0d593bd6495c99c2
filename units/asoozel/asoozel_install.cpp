// The three classes of kinds 1128, 1104 and 1140/1141 and their jobs.
#include "units/asoozel/asoozel_install.h"

#include "core/sched/job_registry.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/build/build_hooks.h"
#include "units/move/move_bird.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_factory.h"

i32 Install_Asoozel_Mir() {
    Unit_Class_Makers[CLASS_ASOOZEL_MIR_A] = {[](u16 id) -> Unit* { return new AsoozelMirA(id); },
                                              []() -> Unit* { return new AsoozelMirA(); }};
    Unit_Class_Makers[CLASS_ASOOZEL_MIR_B] = {[](u16 id) -> Unit* { return new AsoozelMirB(id); },
                                              []() -> Unit* { return new AsoozelMirB(); }};
    Unit_Class_Makers[CLASS_ASOOZEL_MIR_C] = {[](u16 id) -> Unit* { return new AsoozelMirC(id); },
                                              []() -> Unit* { return new AsoozelMirC(); }};
    // A finished escort goes into the place that ordered it.
    Build_Hooks.attachPart = [](K2Object* mothership, K2Object* part, i32 which) {
        if (mothership->AttachPart(part->InstanceIndex(), which))
            part->SetMothership(mothership->InstanceIndex());
    };
    // Only a mothership has dock points, and only for its own escorts; any
    // other followed unit is flown to where it stands.
    MoveBird_Dock_Point = [](K2Object* target, K2Object* flyer, i16* out) {
        auto* m = dynamic_cast<AsoozelMirB*>(target);
        return m && flyer ? m->GetDockPoint(out, flyer->InstanceIndex()) : 0;
    };
    Unit_Death_Hooks.cleanUpParts = [](Unit* u) {
        if (dynamic_cast<AsoozelMirB*>(u))
            u->ReleaseParts();
        else
            u->LeaveMothership();
    };
    return Register_Job(JOB_SELF_DESTRUCT_TIMER, AsoozelMirA::ProcessSelfDestructTimer);
}
