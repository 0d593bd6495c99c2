// The smoke emitter's puffs, its job and its saved block.
#include "effects/smoke/smoke_img.h"

#include <cmath>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/math/game_trig.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "effects/fximg/fximg.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/sfx/sfx_starters.h"
#include "engine/base/game_services.h"

namespace {
constexpr u32 SMOKE_STEP = 2;
constexpr u32 REF_SMOKE_OWNER = 99991005;
constexpr u32 REF_SMOKE_OWNER_END = 99991114;
constexpr u32 REF_SMOKE_END = 99991115;
}  // namespace

SmokeImg::SmokeImg(i32 registerFlag) {
    id = SMOKE_IMG_ID;
    info.deltaSize = info.deltaRed = info.deltaGreen = info.deltaBlue = info.deltaIntensity = 1.0f;
    if (registerFlag) instanceIndex = static_cast<i16>(New_Instance(this));
}

SmokeImg::~SmokeImg() {
    if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
}

// The owner's reference is taken only once the task is in place, so a failed start has none to
// give back. Job releases it when the emitter ends.
i32 SmokeImg::Start(const SFXStartInfo& record) {
    info = record;
    owner = record.owner;
    counter = 0;
    if (!AddTask(Job, static_cast<K2Object*>(this), nullptr, 0)) return 0;
    if (owner) owner->AddRef(0, REF_SMOKE_OWNER);
    return 1;
}

// Makes at most one puff per call. Returning 1 keeps the emitter running; 0 makes Job end it.
i32 SmokeImg::Process() {
    if (!info.list) return 0;
    const SFXDef& row = info.Row();
    if (owner && owner->GetLifeState() == LIFE_DEAD) return 0;
    if (info.loopType == SFX_LOOP_STATE && owner &&
        owner->TestEffect(static_cast<i32>(SFX_State_Mask1(info.timeValue)),
                          static_cast<i32>(SFX_State_Mask2(info.timeValue))) == 0)
        return 0;
    // The test precedes the increment: with timeValue 3, counters 0 to 3 pass and 4 ends the
    // emitter.
    if (info.loopType == SFX_LOOP_TIME || info.loopType == SFX_LOOP_COUNT) {
        if (static_cast<i64>(counter) > info.timeValue) return 0;
        ++counter;
    }
    // Changes go into a copy, so the emitter's record stays the template for later puffs. Without
    // an owner the recorded position is used as it stands.
    SFXStartInfo puff = info;
    if (owner) {
        i16 p[3];
        owner->GetPosition(p);
        i32 px = p[0];
        i32 py = p[1];
        i32 pz = p[2];
        // Scatter on either axis switches off the heading offset, Tex_Cut and Pos_Z for both. Half
        // of Size_S comes off the random number so puffs land on both sides of the owner: with
        // Size_S 40, a 5 moves the puff by -15.
        if (row.Pos_X == SMOKE_SCATTER || row.Pos_Y == SMOKE_SCATTER) {
            if (row.Pos_X == SMOKE_SCATTER) px += Game_Random_Below(row.Size_S) - row.Size_S / 2;
            if (row.Pos_Y == SMOKE_SCATTER) py += Game_Random_Below(row.Size_S) - row.Size_S / 2;
        } else {
            // Turns the row's offset with the owner, so an offset of (10, 0) becomes (0, 10) after
            // a quarter turn. Tex_Cut is added afterwards and does not turn.
            const float h = owner->GetHeading();
            const float dx = static_cast<float>(row.Pos_X);
            const float dy = static_cast<float>(row.Pos_Y);
            px += static_cast<i32>(dx * Game_Cos(h) - dy * Game_Sin(h));
            py += static_cast<i32>(dx * Game_Sin(h) + dy * Game_Cos(h)) + row.Tex_Cut;
            pz += row.Pos_Z;
        }
        puff.position = Pack_XY(px, py);
        puff.z = static_cast<u16>(pz);
    }
    // A row naming no image makes no puff and ends the emitter.
    if (row.ID < 1 || row.ID > 0xFFFF || !Find_Definition(row.ID)) return 0;
    auto* e = new FXImg(static_cast<u16>(row.ID), 1);
    if (!e) Report_System_Error(200003, "new FXImg ERROR [%d]\n", row.ID);
    e->SetLightColor(static_cast<float>(row.Color_SR), static_cast<float>(row.Color_SG),
                     static_cast<float>(row.Color_SB));
    // The puff has no owner class and a count of its own, so the emitter's loop settings do not
    // carry over to it.
    puff.ownerClass = SFX_OWNER_NONE;
    puff.loopType = SFX_LOOP_COUNT;
    puff.timeValue = 1;
    if (!e->StartFromSFX(puff)) {
        e->Destroy();
        e->Release(0, REF_SMOKE_END);
        return 0;
    }
    if (row.KeyID != 0) {
        // The key animation gets the puff as its owner, in place of the object that smokes.
        SFXStartInfo own = puff;
        own.owner = e;
        StartSFXKeyAnim(own);
    }
    e->SetupSFXScale();
    return 1;
}

i32 SmokeImg::Job(Task* task) {
    // Start passed the pointer as K2Object*, so it is taken back as that type before the cast down
    // to SmokeImg.
    auto* o = static_cast<K2Object*>(task->firstArg);
    auto* smoke = o ? dynamic_cast<SmokeImg*>(o) : nullptr;
    if (!smoke) return 0;
    if (smoke->Process()) {
        // The step is added to the previous due time, so a late run does not shift the rhythm.
        task->due += SMOKE_STEP;
        return 1;
    }
    // Both owner pointers are cleared before the release, so nothing it sets off can reach the
    // owner through this emitter.
    K2Object* held = smoke->owner;
    smoke->owner = nullptr;
    smoke->info.owner = nullptr;
    if (held) held->Release(0, REF_SMOKE_OWNER_END);
    smoke->Release(0, REF_SMOKE_END);
    return 0;
}

// Saving and loading share one field order, which must not change on one side only. The owner is
// stored as its instance index, -1 for none, and a load fails when the index finds no object.
i32 SmokeImg::DoSL(SaveLoadManager* s) {
    if (!s->SL4(&counter) || !SFXDef_DoSL(&info, s)) return 0;
    i32 index = owner ? owner->InstanceIndex() : -1;
    if (!s->SL4(&index)) return 0;
    if (!s->IsLoading()) return 1;
    owner = index == -1 ? nullptr : Index2Ptr(index);
    if (index != -1 && !owner) return 0;
    info.owner = owner;
    return 1;
}

i32 SmokeImg::SL(SaveLoadManager* s) {
    // A drawable part that a load refuses came from a file: the load fails.
    if (!K2Object::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(8617823, "SmokeImg::SL ERROR0");
    }
    if (!K2ObjChild::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(8617803, "SmokeImg::SL ERROR1");
    }
    if (!DoSL(s)) Report_System_Error(8617807, "SmokeImg::SL ERROR2");
    return 1;
}

// Only a smoke row of no variety makes an emitter; one that cannot start
// goes at once.
i32 StartSFXSmoke(SFXStartInfo record) {
    // Records not taken here return 1, as does a failed start, so the result does not tell whether
    // smoke was made.
    if (!record.list || record.Row().Class_Vt != SFX_VARIETY_NONE) return 1;
    auto* smoke = new SmokeImg(1);
    if (!smoke->Start(record)) {
        smoke->Destroy();
        smoke->Release(0, REF_SMOKE_END);
    }
    return 1;
}

void Install_Smoke() {
    // This must be the same function that Start hands to AddTask.
    Register_Job(JOB_SMOKE_IMG, SmokeImg::Job);
    Register_SFX_Starter(SFX_SMOKE, StartSFXSmoke);
}
