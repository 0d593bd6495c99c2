// The two invisible controllers that animate their owner for a while: a
// texture animation lays an animated, tinted texture over the owner's shape,
// a key animation attaches an animated key shape. Each runs on its own task
// until its loop rule ends it.
#pragma once

#include "core/object/k2objchild.h"
#include "effects/sfx/sfx_def.h"

struct Task;

constexpr u16 SFX_KEY_ANIM_ID = 14469;
constexpr u16 SFX_TEXTURE_ANIM_ID = 14470;             // registered
constexpr u16 SFX_TEXTURE_ANIM_UNREGISTERED_ID = 14471;  // not in the instance table
constexpr i32 SFX_TEXTURE_ANIM_JOB_ID = 3400;
constexpr i32 SFX_KEY_ANIM_JOB_ID = 3401;
constexpr i32 SFX_CNTRL_RUNNING = 2;
constexpr i32 SFX_CNTRL_FINISHED = 0;

// What the two controllers share: their fields and their save.
class SFXCntrl : public K2ObjChild {
  public:
    ~SFXCntrl() override;
    i32 DoSL(SaveLoadManager* s) override;
    K2Object* GetOwner() override { return owner; }

    K2Object* owner = nullptr;
    i32 animId = 0;
    i32 period = 0;
    i32 cntrlState = SFX_CNTRL_FINISHED;
    i32 count = 0;
    SFXStartInfo info{};

  protected:
    SFXCntrl() = default;
    SFXCntrl(const SFXStartInfo& start, i32 animation, i32 stepPeriod);
    // Takes an instance-table index (the loader's objects come with theirs).
    void Register();
    // Schedules the first step and runs; false, with nothing scheduled,
    // without an owner or when the scheduler refuses.
    bool Schedule(i32 (*job)(Task*));
    bool Owner_Dead() { return owner->GetLifeState() == 1; }
};

class SFXTextureAnim : public SFXCntrl {
  public:
    explicit SFXTextureAnim(u16 definitionId);
    SFXTextureAnim(const SFXStartInfo& start, i32 registerFlag);
    i32 Start();
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_SFXTEXTUREANIM; }
    bool Registered() const { return id == SFX_TEXTURE_ANIM_ID; }
};

class SFXKeyAnim : public SFXCntrl {
  public:
    explicit SFXKeyAnim(u16 definitionId);
    explicit SFXKeyAnim(const SFXStartInfo& start);
    i32 Start();
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 GetMajorType() override { return MAJOR_SFXKEYANIM; }
};

i32 StartSFXTextureAnim(SFXStartInfo info, i32 registerFlag);
i32 StartSFXKeyAnim(SFXStartInfo info);
// An empty controller for the loader: type 10 or 11; any other is fatal.
K2Object* MakeSFXCntrl(u16 id, i32 type);

i32 SFXTextureAnimJob(Task* task);
i32 SFXKeyAnimJob(Task* task);
