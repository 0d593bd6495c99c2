// Image effects: short-lived animated pictures on the map (construction
// clouds, hit flashes, status glows over units, ore shimmers). Each one takes
// its frames from its definition's motion table, steps on one scheduler task
// until its running state is 0, then leaves the map and lets go of its owner
// and of itself.
#pragma once

#include "core/object/k2objchild.h"
#include "core/sched/scheduler.h"
#include "effects/sfx/sfx_def.h"

class ObjectDef;
struct StateHash;

enum FXImgJobId : i32 {
    JOB_FXIMG = 1200,
    JOB_FXIMG_ATTACHED = 1201,
    JOB_FXIMG_OVERLAY = 1202,
    JOB_FXIMG_COUNTDOWN = 1203,
    JOB_FXIMG_LOOP = 1204,
    JOB_FXIMG_DRIFT = 1205,
    JOB_FXIMG_SFX = 1207,
    // An effect of this machine's interface alone (saved without it).
    JOB_FXIMG_LOCAL = 9029
};

enum FXImgRunning : i32 { FXIMG_FINISHED = 0, FXIMG_FADING = 1, FXIMG_RUNNING = 2 };

enum FXImgPlayMode : u8 {
    FXIMG_PLAY_ONCE = 0,
    FXIMG_PLAY_LOOP_FADE = 1,
    FXIMG_PLAY_HOLD = 2,
    FXIMG_PLAY_WHILE_EFFECT = 3
};

constexpr u8 FXIMG_DRAW_SHADOW = 0;
constexpr u8 FXIMG_DRAW_ALPHA = 2;
constexpr u8 FXIMG_DRAW_HIDDEN = 10;

class FXImg : public K2ObjChild {
  public:
    // The loader's empty object: no definition, motion or instance index.
    FXImg() = default;
    // Fatal 13000 without a definition; register non-zero takes an index.
    FXImg(u16 definitionId, i32 registerFlag);
    ~FXImg() override;

    i32 DoSL(SaveLoadManager* s) override;
    i32 SL(SaveLoadManager* s) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    ObjectDef* GetDefinition() override { return definition; }
    i32 Process() override;
    i32 SetMotionCut(i32 action, i32 minor) override;
    i32 SetAction(i32 action) override;
    i32 GetSubKind() override { return action; }
    Motion* GetMotionTable() override { return motion; }
    i32 SetPosition(u32 xy, i32 newZ) override;
    i32 GetDrawY() override { return y + (attached ? 1 : 0); }
    i32 GetMajorType() override { return MAJOR_FXIMG; }
    i32 IsAttached() override { return attached; }
    K2Object* GetAttachedTarget() override { return owner; }

    virtual i32 GetAction() { return action; }
    // No reference is taken here; Start takes one.
    virtual void SetOwnerObject(K2Object* o) { owner = o; }
    virtual void SetStepInterval(i32 ticks) { stepInterval = ticks; }
    virtual i32 StandardLoop();
    // The step of an effect started from an effect row: its frames, growth
    // and colour, and its place at its owner or on its way; always 1.
    virtual i32 StepFromSFX();
    // Placement and set-up from a row's start record: 0 when the step task
    // cannot be scheduled.
    i32 StartFromSFX(const SFXStartInfo& record);
    // The starting scale from the row's sizes and the shape's frame box.
    void SetupSFXScale();
    // A blur trail's set-up from its row's start record: the place result,
    // 0 when it has nothing to follow.
    virtual i32 StartBlur(const SFXStartInfo&) { return 0; }
    virtual void SetProbeDistance(i32) {}
    // How far past its cut's frame count the effect's own steps may carry
    // the frame; the count itself is where a last play-once step or a
    // backward start leaves it.
    virtual i32 FramesPastCount() const { return 0; }

    // 1 started, 0 when the task could not be scheduled.
    i32 Start(u32 xy, i32 atZ, i32 actionRow, u8 drawMode, u8 minorRow, u8 playMode, i32 param);
    // As Start, for an effect only this machine shows (not in the instance
    // table): its task is this machine's own.
    i32 Start_Local(u32 xy, i32 atZ, i32 actionRow, u8 drawMode, u8 minorRow, u8 playMode,
                    i32 param);
    // The owner's reference is the caller's, handed over.
    i32 StartWithOwner(u32 xy, i32 atZ, i32 actionRow, K2Object* o, u8 triggerFrame);
    i32 StartAttached(K2Object* o, i32 mask);
    i32 StartStructOverlay(K2Object* o, u8 index);

    i32 Running() const { return running; }
    u8 Alpha() const { return alpha; }
    i32 Counter() const { return counter; }

    // The step of each job; Process is job 1200's.
    void Attached_Step();
    void Overlay_Step();
    void Countdown_Step();
    void Drift_Step();

    static i32 Job(Task* task);
    static i32 Attached_Job(Task* task);
    static i32 Overlay_Job(Task* task);
    static i32 Countdown_Job(Task* task);
    static i32 Loop_Job(Task* task);
    static i32 Drift_Job(Task* task);
    static i32 SFX_Job(Task* task);
    static i32 Local_Job(Task* task);

  protected:
    // The definition's motion ("%s.MOT"), none when there is no file.
    void Take_Motion();
    bool Owner_Dead() const;
    void Ore_Shimmer();
    // The owner's and the effect's release codes of a job, and which goes
    // first.
    struct JobEnd {
        i32 ownerCode;
        i32 selfCode;
        bool selfFirst;
    };
    i32 Start_With(JobFn job, u32 xy, i32 atZ, i32 actionRow, u8 mode, u8 minorRow, u8 play,
                   i32 param);
    // A job's run with its step; interval 0 is the effect's own.
    static i32 Run_Job(Task* task, void (*step)(FXImg&), JobEnd end, i32 interval = 0);
    // The end of every job: off the map, both references given back in the
    // job's order; 0 leaves the schedule.
    i32 Finish(i32 ownerCode, i32 selfCode, bool selfFirst);
    // A successor of the same kind at this effect's place; fatal when it
    // cannot be made, destroyed when it cannot start.
    void Start_Successor(u16 successorId, u8 minorRow, i32 interval, i32 code, const char* text);
    // An attached effect takes its owner's tint unless it is white, else the
    // owner's light colour; a free one its own light colour.
    void Set_Draw_Colour();
    // A row effect's point at its owner: the owner's position and the row's
    // offsets turned with the owner; and its orientation.
    void Row_Owner_Point(i32* px, i32* py, i32* pz);
    void Row_Orientation(bool withOwner);
    void Row_Random_Offsets(i32* px, i32* py, bool randomSize);

    ObjectDef* definition = nullptr;
    K2Object* owner = nullptr;
    Motion* motion = nullptr;
    SFXStartInfo info{};
    i32 action = 0;
    u8 minor = 1;
    i32 effectMask = 0;
    i32 stopValue = 1;
    i32 running = FXIMG_FINISHED;
    i32 stepInterval = 2;
    u8 mirror = 0;
    u8 drawMode = 0;
    u8 overlayPlay = 0;
    u8 triggerFrame = 0;
    i32 followUpId = 0;
    u8 stopRequest = 0;
    u8 playMode = FXIMG_PLAY_ONCE;
    u32 driftFactor = 0;  // read as f32 by the drift step
    i32 driftStep = 1;
    u8 hidden = 0;
    i32 counter = 0;
    u8 attached = 0;
    i32 parameter = 0;
    i32 teamColour = 0;
    u8 alpha = 255;
};

// The starter of an image-effect row: the new effect, or null when it
// cannot be made or started.
FXImg* StartSFXAnimation(SFXStartInfo record);
i32 Start_Animation_Row(SFXStartInfo record);

// The empty object of the family member of a major type, for the loader;
// fatal 89123 for any other.
K2Object* MakeFXImg(u16 id, i32 majorType);
// The jobs, the loader's factory, the unit code's structure pictures, and
// the hash of every live image effect.
void Install_FXImg();
void Install_FXImg_Unit_Hooks();
void Hash_FXImg(StateHash& h);
