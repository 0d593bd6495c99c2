// The trail's start and its step: what it follows, how its history grows,
// shifts and fades.
#include "effects/blur/motion_blur.h"

#include <cmath>
#include <cstring>

#include "core/defs/definitions.h"
#include "core/math/game_trig.h"
#include "core/sched/job_registry.h"
#include "core/shape/shape.h"
#include "effects/sfx/sfx_cntrl.h"
#include "effects/sfx/sfx_starters.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/memory/heap.h"

namespace {
constexpr u32 REF_BLUR_TARGET = 99991006;
constexpr u32 REF_BLUR_UNSTARTED = 99991101;
}  // namespace

// The blur owns its history and frees it here. A blur refused before its history was made still
// holds null, hence the test.
MotionBlur::~MotionBlur() {
    if (history) Free_Mem(history);
}

// Start and load both come through here. An older buffer is freed first, so a second call does not
// leak it. StartBlur and DoSL hold the product to MOTION_BLUR_MAX_POINTS before calling, which
// keeps the size small: 65536 points take 393216 bytes.
bool MotionBlur::Make_History() {
    if (history) Free_Mem(history);
    const u32 bytes = static_cast<u32>(capacity * pointsPerRecord * 6);
    history = static_cast<i16*>(New_Mem(bytes));
    if (!history) return false;
    std::memset(history, 0, bytes);
    return true;
}

// A load compares a running trail's saved capacity with this answer, so a change to the rule makes
// such saves fail to load.
i32 MotionBlur::Row_Capacity() const {
    const i32 n = info.Row().Intensity_S;
    return n < 1 ? 1 : n;
}

i32 MotionBlur::StartBlur(const SFXStartInfo& record) {
    info = record;
    const SFXDef& row = info.Row();
    K2Object* target = nullptr;
    // An image-move row, or a record without an owner, starts an animation of its own and trails
    // that. Other owner classes than these leave the target null and the start is refused.
    if (row.Argument == SFX_IMAGE_MOVE || record.ownerClass == SFX_OWNER_NONE)
        target = StartSFXAnimation(record);
    else if (record.ownerClass == SFX_OWNER_THIS)
        target = record.owner;
    // Only a target of the instance table can be saved with the trail.
    if (!target || target->InstanceIndex() < 0) return 0;
    spread = row.Intensity_E;
    const bool follows = record.ownerClass == SFX_OWNER_THIS;
    offset[0] = follows ? row.Pos_X : row.Tex_Mjr;
    offset[1] = follows ? row.Pos_Y : row.Tex_Mnr;
    offset[2] = follows ? row.Pos_Z : row.Tex_Cut;
    pointsPerRecord = target->ShapeQueryA();
    if (pointsPerRecord < 1) return 0;
    capacity = Row_Capacity();
    // The product is taken in 64 bits so that a huge row cannot wrap round and pass the limit.
    if (static_cast<i64>(capacity) * pointsPerRecord > MOTION_BLUR_MAX_POINTS) return 0;
    if (!AddTask(Job, static_cast<K2Object*>(this), nullptr, 0)) return 0;
    if (!Make_History()) Report_System_Error(400004, "Can't alloc blurPoint [%d] \n", capacity);
    running = FXIMG_RUNNING;
    owner = target;
    info.owner = target;
    // The refusals above come before this reference, so a blur turned away by them holds nothing
    // of its target.
    target->AddRef(0, REF_BLUR_TARGET);
    // Only the low 16 bits of the time value count ticks. Other loop types leave the counter
    // unused at 0.
    counter = info.loopType == SFX_LOOP_TIME || info.loopType == SFX_LOOP_COUNT
                  ? static_cast<i32>(info.timeValue & 0xFFFF)
                  : 0;
    stepInterval = 1;
    inUse = 0;
    faded = 0;
    SetMotionCut(1, 1);
    reservedScale = 1.0f;
    i16 p[3];
    target->GetPosition(p);
    return Place(Pack_XY(p[0], p[1]), p[2]);
}

// A counted trail grows for its count of ticks and fades from the next one;
// any other grows until its target stops.
i32 MotionBlur::Process() {
    if (!owner || !info.list) {
        running = FXIMG_FINISHED;
        return 1;
    }
    // A unit that stops or a target that dies ends the trail without a fade;
    // the unit's next start of movement starts its effect again.
    if ((owner->IsUnit() && !owner->IsMoving()) || owner->GetLifeState() == LIFE_DEAD) {
        owner->SetMovementFlag(0);
        running = FXIMG_FINISHED;
        return 1;
    }
    const bool counted = info.loopType == SFX_LOOP_TIME || info.loopType == SFX_LOOP_COUNT;
    if (running == FXIMG_RUNNING && counted) {
        if (counter == 0)
            running = FXIMG_FADING;
        else
            --counter;
    }
    const SFXDef& row = info.Row();
    SetLightColor(static_cast<float>(row.Color_SR), static_cast<float>(row.Color_SG),
                  static_cast<float>(row.Color_SB));
    // The shift below writes records 1 to inUse, so it needs room for inUse + 1 records. Going on
    // without it would write past the history.
    if (inUse + 1 > capacity) Report_System_Error(61523213, "BLUR MEMMOVE ERROR");
    const size_t record = static_cast<size_t>(pointsPerRecord) * 3;
    // Every record in use moves one place older, which frees record 0 for the newest points.
    // Source and destination overlap, so this has to be memmove.
    std::memmove(&history[record], &history[0], static_cast<size_t>(inUse) * record * sizeof(i16));
    if (running == FXIMG_FADING) {
        // No new points are taken while fading, yet the records still shift, so the oldest drops
        // out of use each tick. The count of faded records tells Draw where the resting front now
        // lies. With 4 in use, 3 strips shrink to 2, then 1, and the third fading tick ends the
        // trail.
        if (++faded >= inUse - 1) {
            owner->SetMovementFlag(0);
            running = FXIMG_FINISHED;
        }
        return 1;
    }
    Take_Points();
    // One record stays spare for the next shift: a capacity of 5 settles at 4 in use. A capacity
    // of 1 stays at 0 and draws nothing.
    if (inUse < capacity - 1) ++inUse;
    return 1;
}

// A key-shaped trail follows the middle of the blur's own box with its key
// shape on, its points strung down from there by their x.
bool MotionBlur::Take_Key_Points(i32 count) {
    if (!key.shape || !shape) return false;
    u32 ul = 0;
    u32 lr = 0;
    // The key shape is attached just for the measurement, so the box includes it, and is taken off
    // again at once.
    shape->AttachKeyShape(key.shape);
    shape->GetBox(heading, scaleX, scaleY, &ul, &lr);
    shape->DetachKeyShape();
    i16 p[3];
    owner->GetPosition(p);
    const i32 fx = p[0] + (Point_X(ul) + Point_X(lr)) / 2;
    const i32 fy = p[1] + (Point_Y(ul) + Point_Y(lr)) / 2;
    const float scale = static_cast<float>(spread) * 0.01f;
    for (i32 j = 0; j < count; ++j) {
        i16* q = &history[static_cast<size_t>(j) * 3];
        // The x is read before the next line overwrites it. The spread counts in hundredths here:
        // with a spread of 50, an x of 20 puts the point 10 below the middle.
        const i32 along = static_cast<i32>(scale * static_cast<float>(q[0]));
        q[0] = static_cast<i16>(fx);
        q[1] = static_cast<i16>(fy + along);
    }
    SetPosition(Pack_XY(fx, fy), 0);
    return true;
}

// Runs after the shift, since it overwrites record 0. BlurShape writes the raw points there, and
// they are then turned into map positions in place, by the key shape's rule or by the offset
// below.
void MotionBlur::Take_Points() {
    i32 count = 0;
    owner->BlurShape(history, pointsPerRecord, &count);
    // A count outside the record is taken as a full one, which keeps the loops inside record 0.
    if (count < 0 || count > pointsPerRecord) count = pointsPerRecord;
    if (Take_Key_Points(count)) return;
    i16 p[3];
    owner->GetPosition(p);
    const float h = owner->GetHeading();
    const float c = Game_Cos(h);
    const float s = Game_Sin(h);
    const float ox = static_cast<float>(offset[0]);
    const float oy = static_cast<float>(offset[1]);
    // The offset turns with the target's heading: with c at 0 and s at 1, an offset of (10, 0)
    // becomes (0, 10). The height is added unturned.
    const i32 fx = p[0] + static_cast<i32>(ox * c - oy * s);
    const i32 fy = p[1] + static_cast<i32>(ox * s + oy * c);
    const i32 fz = p[2] + offset[2];
    // Here the spread counts in tenths, so 10 leaves x and y at their own size. The z is not
    // scaled.
    const float scale = static_cast<float>(spread) * 0.1f;
    for (i32 j = 0; j < count; ++j) {
        i16* q = &history[static_cast<size_t>(j) * 3];
        q[0] = static_cast<i16>(fx + static_cast<i32>(scale * static_cast<float>(q[0])));
        q[1] = static_cast<i16>(fy + static_cast<i32>(scale * static_cast<float>(q[1])));
        q[2] = static_cast<i16>(q[2] + fz);
    }
    SetPosition(Pack_XY(fx, fy), fz);
}

i32 StartSFXMotionBlur(SFXStartInfo record) {
    if (!record.list || !Find_Definition(MOTION_BLUR_ID)) return 0;
    auto* blur = new MotionBlur(1);
    const SFXDef& row = record.Row();
    blur->SetLightColor(static_cast<float>(row.Color_SR), static_cast<float>(row.Color_SG),
                        static_cast<float>(row.Color_SB));
    // A refused blur already has its instance index, so it is destroyed and released here instead
    // of just being dropped.
    if (!blur->StartBlur(record)) {
        blur->Destroy();
        blur->Release(0, REF_BLUR_UNSTARTED);
        return 0;
    }
    // The key animation is started on the blur, not on the target. The copied record differs in
    // its owner alone.
    if (row.KeyID != 0) {
        SFXStartInfo own = record;
        own.owner = blur;
        StartSFXKeyAnim(own);
    }
    return 1;
}

void Install_Motion_Blur() {
    Register_SFX_Starter(SFX_MOTION_BLUR, StartSFXMotionBlur);
}
