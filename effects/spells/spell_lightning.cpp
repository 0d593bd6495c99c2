// The lightning beam: one animated shape stretched from the caster to the
// target, which it hits at once.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/instance/instance_table.h"
#include "core/math/game_trig.h"
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "effects/spells/spell_strike.h"
#include "world/map/map.h"

namespace {
constexpr float QUARTER_TURN = 1.57079632675f;
constexpr i32 TALL_AIM = 30;
constexpr u32 BEAM_STEP = 2;
constexpr u32 BEAM_END_DELAY = 30;
constexpr float DRAW_WIDTH = 0.05f;
constexpr i32 CELL = 64;
// Targets the beam strikes lower down, at their feet.
constexpr i32 TALL_TARGETS[] = {1101, 1102, 1103, 1104, 1105, 1106, 1108, 1109,
                                1110, 1113, 1115, 1119, 1123, 1129, 1135};

bool Is_Tall_Target(i32 id) {
    return std::find(std::begin(TALL_TARGETS), std::end(TALL_TARGETS), id) !=
           std::end(TALL_TARGETS);
}
}  // namespace

// Only the start point is recorded here, and the result is 1 for every input. The beam goes on the
// map later, in Process, because its length and heading depend on the order's target point.
i32 Lightning::Place(u32 xy, i32 newZ) {
    startX = Packed_X(xy);
    startY = Packed_Y(xy);
    startZ = static_cast<i16>(newZ);
    return 1;
}

// A second run once the beam stands would strike twice: it is refused.
i32 Lightning::Process() {
    if (!shape) return 0;
    if (orderState == BULLET_IDLE || inMap) return 0;
    if (noMovement) {
        if (orderState == BULLET_ORDERED) Launch_Instant(2053063, 2053064);
        return 1;
    }
    // The aim is lowered before the length and heading are worked out, so the drawn beam, the
    // impact and the hit effect share the shifted point. An order at y 200 on a listed target
    // becomes 230.
    if (aimedAtObject) {
        K2Object* target = Saved_Instance(order.unit);
        if (target && Is_Tall_Target(target->ID())) order.y = static_cast<i16>(order.y + TALL_AIM);
    }
    const i32 dx = order.x - startX;
    const i32 dy = order.y - startY;
    const i32 h = shape->GetHeight();
    // The scale that makes the shape's height span the distance: dx 300 and dy 400 give 500, and a
    // shape 250 high gets 2.0. A height of 0 gives 0 instead of a division by zero.
    stretch =
        h > 0 ? static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)) / h) : 0.0f;
    // The shape's length runs along Y at heading 0, hence the quarter turn: a target straight
    // along positive Y has an angle of a quarter turn and ends up with heading 0.
    SetHeading(static_cast<float>(Game_Atan2(dy, dx)) - QUARTER_TURN);
    Bullet::Place(Pack_XY(startX, startY), startZ);
    if (!AddTask(LightningStepJob, static_cast<K2Object*>(this), nullptr, BEAM_STEP)) return 0;
    // Impact is given only the bullet, so the beam's own position is moved to the target for the
    // strike and put back afterwards. Without the restore, UpdateDrawRect and Draw would start the
    // beam at its far end.
    x = order.x;
    y = order.y;
    z = order.z;
    if (CurrentMap) CurrentMap->Impact(this);
    Play_Hit_Sound();
    Hit_Effect_At(order.x, order.y, order.z);
    x = startX;
    y = startY;
    z = startZ;
    return 1;
}

// Frames are not repeated: from frame 0 of a 10-frame shape, nine calls return 1 and the tenth
// returns 0, which makes the job end the beam.
i32 Lightning::StepFrame() {
    ++frame;
    if (!shape || frame >= shape->GetFrameCount()) return 0;
    OnPlaced();
    return 1;
}

i32 LightningStepJob(Task* task) {
    auto* o = static_cast<K2Object*>(task->firstArg);
    auto* beam = o ? dynamic_cast<Lightning*>(o) : nullptr;
    if (!beam) return 0;
    if (beam->StepFrame()) {
        task->due += BEAM_STEP;
        return 1;
    }
    task->due += BEAM_END_DELAY;
    beam->Destroy();
    // The beam must not be touched after this call, since giving up the reference may free it.
    beam->Release(0, 99996131);
    return 0;
}

void Lightning::UpdateDrawRect() {
    if (!shape) return;
    u32 ul = 0;
    u32 lr = 0;
    shape->GetBox(heading, 1.0f, stretch, &ul, &lr);
    drawUL = Pack_XY(x + Packed_X(ul), y + Packed_Y(ul));
    drawLR = Pack_XY(x + Packed_X(lr), y + Packed_Y(lr));
    // The tile comes from the beam's start, not its far end: x 130 falls in column 2.
    drawTile = drawTile2 = Pack_XY(x / CELL, y / CELL);
}

// Drawn at a twentieth of the width its draw rectangle allows.
i32 Lightning::Draw(u32 clipUL, u32 clipLR, u32 view) {
    if (!shape) return 0;
    shape->SetDrawZ(z);
    shape->SetOrientation(heading, 0.0f, 0.0f);
    shape->SetFrame(frame);
    shape->SetScaleXY(DRAW_WIDTH, stretch);
    shape->DrawClipped(clipUL, clipLR, x + Packed_X(view), y + Packed_Y(view));
    return 1;
}
