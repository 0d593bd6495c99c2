// The smoke emitter of a smoke row: an unseen object that puts one new puff
// (a row-driven image effect playing once) at its owner or at its place
// every 2 ticks until the row's loop condition ends.
#pragma once

#include "core/object/k2objchild.h"
#include "effects/sfx/sfx_def.h"

struct Task;

constexpr i32 JOB_SMOKE_IMG = 1206;
constexpr u16 SMOKE_IMG_ID = 64024;
// The row offset that asks for a random spread of Size_S instead.
constexpr i32 SMOKE_SCATTER = 32766;

class SmokeImg : public K2ObjChild {
  public:
    // Register non-zero takes an instance index.
    explicit SmokeImg(i32 registerFlag);
    ~SmokeImg() override;

    i32 DoSL(SaveLoadManager* s) override;
    i32 SL(SaveLoadManager* s) override;
    // One puff: 1, or 0 when the emitter ends.
    i32 Process() override;
    i32 GetMajorType() override { return MAJOR_SMOKEIMG; }
    K2Object* GetOwner() override { return owner; }

    // 1 started, 0 when the task cannot be scheduled.
    i32 Start(const SFXStartInfo& record);
    u32 Counter() const { return counter; }

    static i32 Job(Task* task);

  private:
    K2Object* owner = nullptr;
    SFXStartInfo info{};
    u32 counter = 0;
};

// The starter of smoke rows: 1.
i32 StartSFXSmoke(SFXStartInfo record);
void Install_Smoke();
