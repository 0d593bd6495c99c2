/*
 * Runs the life of an effect object from its table index to its last step, and saves it. A
 * scheduled job calls Run_Job, which steps the object until its state is 0; Finish then drops the
 * owner and the object's own reference. In a load SL_Owner must come before SL_Info, which copies
 * the owner just found into the start record.
 */
#include "effects/light/sfx_object.h"

#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "effects/sfx/sfx_starters.h"
#include "engine/base/game_services.h"

SFXObjectBase::SFXObjectBase(u16 definitionId, bool registered) {
    id = definitionId;
    if (registered) instanceIndex = static_cast<i16>(New_Instance(this));
}

SFXObjectBase::~SFXObjectBase() {
    if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
}

i32 SFXObjectBase::Schedule(JobFn job, u32 delay) {
    return AddTask(job, static_cast<K2Object*>(this), nullptr, delay) != nullptr;
}

void SFXObjectBase::Hold_Owner() {
    if (!owner) return;
    owner->AddRef(0, 0);
    ownerHeld = 1;
}

i32 SFXObjectBase::Run_Job(Task* task, SFXObjectBase* self) {
    // Counted from the old due tick, not the present time, so steps keep their spacing: due 100
    // and period 2 give 102.
    task->due += static_cast<u32>(self->period);
    self->Process();
    if (self->state != SFX_STATE_FINISHED) return 1;
    // Finish gives back the object's own reference, so self must not be read after it.
    self->Finish();
    return 0;
}

void SFXObjectBase::Finish() {
    if (owner && ownerHeld) owner->Release(0, 0);
    owner = nullptr;
    info.owner = nullptr;
    ownerHeld = 0;
    On_Finish();
    Release(0, 0);
}

bool SFXObjectBase::Owner_Dead() {
    return owner && owner->GetLifeState() == 1;
}

// A time value of 0x0000000200000001 gives the masks 1 and 2.
bool SFXObjectBase::Owner_Lost_State() {
    return !owner || !owner->TestEffect(static_cast<i32>(SFX_State_Mask1(info.timeValue)),
                                        static_cast<i32>(SFX_State_Mask2(info.timeValue)));
}

i32 SFXObjectBase::SL_Owner(SaveLoadManager* s) {
    i32 index = owner ? owner->InstanceIndex() : -1;
    if (!s->SL4(&index)) return 0;
    if (!s->IsLoading()) return 1;
    owner = index == -1 ? nullptr : Saved_Instance(index);
    // The flag itself is not saved here: an owner found by a load counts as held, so Finish will
    // release it.
    ownerHeld = owner != nullptr;
    return index == -1 || owner != nullptr;
}

// A loaded record must name a list: every step reads its row.
i32 SFXObjectBase::SL_Info(SaveLoadManager* s) {
    if (!SFXDef_DoSL(&info, s)) return 0;
    if (!s->IsLoading()) return 1;
    info.owner = owner;
    return info.list != nullptr;
}

i32 SFXObjectBase::SL_Parts(SaveLoadManager* s, i32 code0, const char* text0, i32 code1,
                            const char* text1) {
    auto fail = [s](i32 code, const char* text) {
        if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
        Report_System_Error(code, "%s", text);
    };
    if (!K2Object::DoSL(s) || !K2ObjChild::DoSL(s)) return fail(code0, text0);
    if (!DoSL(s)) return fail(code1, text1);
    return 1;
}
