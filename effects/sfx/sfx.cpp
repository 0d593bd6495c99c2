#include "effects/sfx/sfx.h"

#include <cstdio>
#include <new>

#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "effects/sfx/sfx_starters.h"
#include "effects/sfx/sfx_table.h"
#include "engine/base/game_services.h"

namespace {

constexpr i32 OWNER_DEAD = 1;
// A first delay of this or more takes the first row's own delay.
constexpr i32 TIMED_DELAY_LIMIT = 100;

SFX* New_Instance(const SFXDef* list, K2Object* owner, u32 position, i32 z) {
    SFX* sfx = new (std::nothrow) SFX(list, owner, position, static_cast<u16>(z));
    if (!sfx) Report_System_Error(200002, "new sfx ERROR in Create_SFX\n");
    return sfx;
}

// Schedules a new instance, or deletes it when it cannot run: a dead owner,
// an empty list or a refusing scheduler leave no instance and no reference.
void Launch(SFX* sfx, i32 delay, u32 refCode) {
    if ((sfx->owner && sfx->owner->GetLifeState() == OWNER_DEAD) ||
        sfx->list[0].Class_Tp == SFX_NONE ||
        !AddTask(SFXJob, sfx, nullptr, static_cast<u32>(delay))) {
        delete sfx;
        return;
    }
    if (sfx->owner) sfx->owner->AddRef(0, refCode);
}

// A delay already past (a construction shorter than its effect's lead) runs
// on the next pass instead of wrapping into the far future.
i32 First_Delay(const SFXDef* list, i32 firstDelay) {
    if (firstDelay >= TIMED_DELAY_LIMIT) return list[0].Time_Start;
    return firstDelay < 0 ? 0 : firstDelay;
}

float Per_Tick(i32 from, i32 to, i64 ticks) {
    // A zero duration changes nothing rather than dividing by zero.
    if (ticks == 0) return 0.0f;
    return static_cast<float>(static_cast<i64>(to) - from) / static_cast<float>(ticks);
}

void Fill_Deltas(SFXStartInfo& info, const SFXDef& row) {
    if (row.Time_LType == SFX_LOOP_DIE) return;
    const i64 t = row.Time_Value;
    info.deltaSize = Per_Tick(row.Size_S, row.Size_E, t);
    info.deltaRed = Per_Tick(row.Color_SR, row.Color_ER, t);
    info.deltaGreen = Per_Tick(row.Color_SG, row.Color_EG, t);
    info.deltaBlue = Per_Tick(row.Color_SB, row.Color_EB, t);
    info.deltaIntensity = Per_Tick(row.Intensity_S, row.Intensity_E, t);
    info.deltaSizeY = Per_Tick(row.SizeY_S, row.SizeY_E, t);
}

}  // namespace

SFXStartInfo SFX_Row_Record(const SFXDef* list, i32 row) {
    const SFXDef& r = list[row];
    SFXStartInfo info{};
    info.rowIndex = static_cast<u8>(row);
    info.list = list;
    Fill_Deltas(info, r);
    info.ownerClass = r.Class_Ow;
    info.loopType = r.Time_LType;
    info.timeValue = r.Time_Value;
    return info;
}

SFX::SFX(const SFXDef* rows, K2Object* owner_, u32 position_, u16 z_)
    : owner(owner_), list(rows), position(position_), z(z_) {
    slot = static_cast<i16>(NewSFXInstance(this));
}

SFX::~SFX() {
    if (slot != -1) FreeSFXInstance(slot);
}

i32 SFX::Process() {
    for (;;) {
        if (owner && owner->GetLifeState() == OWNER_DEAD) return 0;
        const SFXDef& r = list[row];
        SFXStartInfo info = SFX_Row_Record(list, row);
        if (r.Class_Ow == SFX_OWNER_THIS) {
            if (owner) {
                i16 p[3] = {};
                owner->GetPosition(p);
                position = Pack_XY(p[0], p[1]);
                z = static_cast<u16>(p[2]);
                info.owner = owner;
            } else {
                std::snprintf(SystemErrorText, sizeof SystemErrorText, "GIVE ME OWNER !!!!!\n");
            }
        }
        // The offsets wrap at 16 bits, as the packed position does.
        info.position = Pack_XY(static_cast<i32>(position & 0xFFFF) + r.Pos_X,
                                static_cast<i32>(position >> 16) + r.Pos_Y);
        info.z = static_cast<u16>(z + r.Pos_Z);
        Run_SFX_Starter(info);
        ++row;
        if (list[row].Class_Tp == SFX_NONE) return 0;
        if (list[row].Time_Start != 0) return 1;
    }
}

i32 SFXJob(Task* task) {
    // The argument is a table entry or nothing: the table holds no other kind.
    auto* sfx = static_cast<SFX*>(task->firstArg);
    if (!sfx) return 0;
    if (sfx->Process()) {
        task->due += sfx->list[sfx->row].Time_Start;
        return 1;
    }
    if (sfx->owner) sfx->owner->Release(0, SFX_REF_END);
    delete sfx;
    return 0;
}

void Create_SFX(const SFXDef* list, K2Object* owner) {
    // An instance that follows nobody has no position to follow.
    if (!list || !owner) return;
    SFX* sfx = New_Instance(list, owner, 0, 0);
    Launch(sfx, list[0].Time_Start, SFX_REF_START);
}

void Create_SFX_At(const SFXDef* list, u32 position, i32 z) {
    if (!list) return;
    SFX* sfx = New_Instance(list, nullptr, position, z);
    Launch(sfx, list[0].Time_Start, SFX_REF_START);
}

void Create_SFX_AtTimed(const SFXDef* list, u32 position, i32 z, i32 firstDelay) {
    if (!list) return;
    SFX* sfx = New_Instance(list, nullptr, position, z);
    sfx->firstDelay = firstDelay;
    Launch(sfx, First_Delay(list, firstDelay), SFX_REF_START_TIMED);
}

void Create_SFX_Timed(const SFXDef* list, K2Object* owner, i32 firstDelay) {
    if (!list || !owner) return;
    SFX* sfx = New_Instance(list, owner, 0, 0);
    sfx->firstDelay = firstDelay;
    Launch(sfx, First_Delay(list, firstDelay), SFX_REF_START_TIMED);
}

i32 SFX_List_Length(const SFXDef* list) {
    i32 n = 0;
    while (list[n].Class_Tp != SFX_NONE) ++n;
    return n;
}
