// Possession hands the unit to the player of the unit that possesses it,
// which stays inert meanwhile; doom destroys the unit when it runs out
// while its source lives. Both keep the other unit's instance index in the
// task's second word (-1 none) and a reference on it.
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/tables/sfx_tables.h"
#include "units/status/control_effects.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_place_hooks.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 POSSESSION_COUNT = 60;
constexpr i32 DOOM_COUNT = 30;
constexpr i32 VISUAL_DOOMED = 71;
constexpr i32 POSSESSION_REFUSED_KIND = 1120;
constexpr u32 OTHER_REF_SITE = 99995147;
constexpr u32 OTHER_FREE_SITE = 99995148;

// The unit a task's second word names, or null.
K2Object* Other_Of(const Task* task) {
    return task->word1 == -1 ? nullptr : Index2Ptr(task->word1);
}

void Forget_Other(Task* task) {
    K2Object* other = Other_Of(task);
    task->word1 = -1;
    if (other) other->Release(0, OTHER_FREE_SITE);
}

bool May_Command(i32 team) {
    return World_Hooks.CanUsePlayerControl && World_Hooks.CanUsePlayerControl(team);
}

// The possessor is itself again.
void Free_Possessor(K2Object* possessor) {
    possessor->ClearEffect(0, Effect_Bits(EFFECT_POSSESSING));
    possessor->Select();
}

}  // namespace

i32 Unit::StartPossession(K2Object* possessor) {
    if (IsStructure() || ID() == POSSESSION_REFUSED_KIND) return 0;
    if (!possessor || possessor == this) return 0;
    if (Control_Refused(0, EFFECT_POSSESSED, false)) return 0;
    Task* t = Add_Control_Task(JOB_POSSESSION, POSSESSION_COUNT);
    if (!t) return 0;
    t->word1 = possessor->InstanceIndex();
    SetEffect(0, Effect_Bits(EFFECT_POSSESSED));
    // Only the machines whose player commands the possessor's team may
    // command the unit; the flag is that machine's alone.
    if (May_Command(possessor->GetTeam()))
        Select();
    else
        Deselect();
    possessor->AddRef(0, OTHER_REF_SITE);
    SetLinkedInstance(possessor->InstanceIndex());
    possessor->SetEffect(0, Effect_Bits(EFFECT_POSSESSING));
    possessor->Deselect();
    SetEffectLock(0, EFFECT_POSSESSED);
    RefreshFromTeam();
    Panel_Event_If_Selected(this, CONTROL_PANEL_CHANGED);
    return 1;
}

i32 Unit::Step_Possession(i32 count, Task* task) {
    if (!TestEffect(0, Effect_Bits(EFFECT_POSSESSED))) return 0;
    K2Object* possessor = Other_Of(task);
    if (possessor && possessor->GetLifeState() == 1) {
        ClearEffect(0, Effect_Bits(EFFECT_POSSESSED));
        possessor->ClearEffect(0, Effect_Bits(EFFECT_POSSESSING));
    } else {
        if (count != 0) return 1;
        ClearEffect(0, Effect_Bits(EFFECT_POSSESSED));
        if (possessor) Free_Possessor(possessor);
    }
    Select();
    RefreshFromTeam();
    Panel_Event_If_Selected(this, CONTROL_PANEL_CHANGED);
    return 0;
}

void Unit::Possession_Ended(Task* task) {
    Forget_Other(task);
    ClearLinkedInstance();
}

void Unit::Doom_Ended(Task* task) {
    Forget_Other(task);
}

void Unit::Possessed_Died(Task* task) {
    if (K2Object* possessor = Other_Of(task)) Free_Possessor(possessor);
    Forget_Other(task);
    ClearLinkedInstance();
    RefreshFromTeam();
}

i32 Unit::StartDoom(K2Object* source) {
    if (IsStructure() || Control_Refused(0, EFFECT_DOOMED, true)) return 0;
    Task* t = Add_Control_Task(JOB_DOOM, DOOM_COUNT);
    if (!t) return 0;
    if (source) {
        t->word1 = source->InstanceIndex();
        source->AddRef(0, OTHER_REF_SITE);
    }
    SetEffect(0, Effect_Bits(EFFECT_DOOMED));
    Show_Effect_Code(this, VISUAL_DOOMED);
    SetEffectLock(0, EFFECT_DOOMED);
    Panel_Event_If_Selected(this, CONTROL_PANEL_INFO);
    return 1;
}

i32 Unit::Step_Doom(i32 count, Task* task) {
    if (!TestEffect(0, Effect_Bits(EFFECT_DOOMED))) return 0;
    K2Object* source = Other_Of(task);
    if (source && source->GetLifeState() == 1) {
        ClearEffect(0, Effect_Bits(EFFECT_DOOMED));
        return 0;
    }
    if (count != 0) return 1;
    ClearEffect(0, Effect_Bits(EFFECT_DOOMED));
    if (Unit_Place_Hooks.createSFXAt && definition)
        Unit_Place_Hooks.createSFXAt(GetSFXDefByScenario(1, definition->GetFlags(), 3),
                                     Pack_XY(x, y), z);
    Destroy();
    return 0;
}
