// The motion blur trail of a blur row: a fading ribbon behind a moving
// object. Each tick it keeps the target's blur points as the newest record of
// its history and draws the records as untextured quads that grow fainter
// with age; a counted row lets the trail fade out from its old end, a target
// that stops or dies ends it at once.
#pragma once

#include "effects/fximg/fximg.h"

constexpr u16 MOTION_BLUR_ID = 30003;
// Above this many points a row's history is not a trail anyone could see;
// such a row starts nothing instead of taking the heap.
constexpr i64 MOTION_BLUR_MAX_POINTS = 1 << 16;

class MotionBlur : public FXImg {
  public:
    // The loader's empty object.
    MotionBlur() = default;
    // Register non-zero takes an instance index.
    explicit MotionBlur(i32 registerFlag) : FXImg(MOTION_BLUR_ID, registerFlag) {}
    ~MotionBlur() override;

    void UpdateDrawRect() override;
    // The image effect's fields, then the trail's.
    i32 DoSL(SaveLoadManager* s) override;
    i32 SL(SaveLoadManager* s) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    i32 Process() override;
    i32 GetMajorType() override { return MAJOR_MOTIONBLUR; }
    i32 StartBlur(const SFXStartInfo& record) override;

    i32 Capacity() const { return capacity; }
    i32 InUse() const { return inUse; }
    i32 Faded() const { return faded; }
    i32 PointsPerRecord() const { return pointsPerRecord; }
    // Point j of record i: x, y, z.
    const i16* Point(i32 i, i32 j) const { return &history[(i * pointsPerRecord + j) * 3]; }

  protected:
    // The row's history length: Intensity:S, at least 1.
    i32 Row_Capacity() const;
    // The target's blur points into record 0, around the follow point.
    void Take_Points();
    // The follow point of a blur with a key shape: false without one.
    bool Take_Key_Points(i32 count);
    // A zeroed history of capacity x points records from the game heap;
    // false when the heap has no room.
    bool Make_History();

    i16* history = nullptr;
    i32 capacity = 0;
    i32 inUse = 0;
    i32 pointsPerRecord = 0;
    i32 faded = 0;
    u8 reserved[3] = {0, 0, 0};
    float reservedScale = 1.0f;
    i32 spread = 0;
    i32 offset[3] = {0, 0, 0};
};

// The starter of blur rows: 1 when the trail started, else 0.
i32 StartSFXMotionBlur(SFXStartInfo record);
void Install_Motion_Blur();
