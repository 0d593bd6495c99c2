// The particle batch of a batch row: one image effect that owns a small
// array of particles, places them with the row's pattern (sunlight rays,
// fountain arcs, rain, flower bursts, jets at the owner's blur points, smoke
// toward a bullet's target), moves each one path step a tick, and draws the
// effect's image, or a ribbon for the trail varieties, at every particle.
#pragma once

#include "effects/fximg/fximg.h"

struct Task;

constexpr i32 JOB_BATCH_FXIMG = 3600;
// A saved particle record's size.
constexpr u32 BATCH_PARTICLE_SAVED_SIZE = 100;
constexpr i32 BATCH_MAX_COUNT = 255;
constexpr u8 PARTICLE_FINISHED = 10;
// A blur explosion's fade counter when its particle finishes.
constexpr i32 PARTICLE_FADE_FULL = 150;
// The row's hotspotFlag: particles start on the owner's hotspot, or sit on
// its blur points in pairs.
constexpr u8 BATCH_ON_HOTSPOT = 1;
constexpr u8 BATCH_ON_BLUR_POINTS = 2;

enum ParticleMotion : u8 {
    PARTICLE_STILL = 0,  // counts steps only
    PARTICLE_STRAIGHT = 1,
    PARTICLE_ARC = 2,
    PARTICLE_FROZEN_A = 3,  // 3 and 4 do not move
    PARTICLE_FROZEN_B = 4
};

struct BatchParticle {
    u8 motion;
    u32 startDelay;
    i32 lifetime;
    u32 stepsTaken;
    i16 origin[3];
    i16 target[3];
    i16 current[3];
    i32 stepsDone;
    i32 stepsTotal;
    float arcAngle;
    i32 speed;
    float heading;
    float pitch;
    float roll;
    i32 sizeStart;
    i32 sizeEnd;
    i32 size2Start;
    i32 size2End;
    u32 colourStart;  // red, green, blue from the low byte up
    u32 colourEnd;
    i32 frameInterval;
    i32 frame;
    u8 finished;
    i16* trail;  // 2 x SizeY_S points of x, y, z, or null
    i32 fade;
};

// Channel k (0 red, 1 green, 2 blue) of a packed particle colour.
inline i32 Particle_Channel(u32 colour, i32 k) {
    return static_cast<i32>(colour >> (8 * k) & 0xFF);
}

class BatchFXImg : public FXImg {
  public:
    // The loader's empty object.
    BatchFXImg() = default;
    // Register non-zero takes an instance index.
    BatchFXImg(u16 kind, i32 registerFlag) : FXImg(kind, registerFlag) {}
    ~BatchFXImg() override;

    // The image effect's fields, then the particles'.
    i32 DoSL(SaveLoadManager* s) override;
    i32 SL(SaveLoadManager* s) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    // 1 to go on, 0 when the batch ends.
    i32 Process() override;
    i32 GetMajorType() override { return MAJOR_BATCHFXIMG; }

    // 1 started; 0 when the task cannot be scheduled or the row's pattern
    // is none of the six.
    i32 Start(const SFXStartInfo& record);
    // One path step of particle p.
    void StepParticle(i32 p);

    i32 Count() const { return count; }
    i32 Elapsed() const { return elapsed; }
    const BatchParticle& Particle(i32 p) const { return particles[p]; }
    // The row's trail length in points: 2 x SizeY_S.
    i32 Trail_Points() const;

    static i32 Job(Task* task);

  protected:
    // Places every particle by the row's pattern; false for a pattern that
    // is none of the six.
    bool Init_Particles(i32 restart);
    void Init_Common(BatchParticle& q, i32 restart);
    void Take_Base_Point(bool withOwner);
    void Finish_Particle(BatchParticle& q);
    void Init_Sunlight(BatchParticle& q, bool redraw);
    void Init_Fountain(BatchParticle& q);
    void Init_Rain(BatchParticle& q);
    void Init_Flower(BatchParticle& q);
    void Init_Jet(BatchParticle& q);
    void Init_Smoke(BatchParticle& q);
    void Make_Trail(BatchParticle& q);
    // The owner's blur points into the batch's buffer, once a tick.
    void Take_Blur_Points();
    void Step_Trail(BatchParticle& q, const i16* previous);
    void Draw_Trails(u32 view);
    void Draw_Blur_Explosions(u32 view);
    void Draw_Images(u32 clipUL, u32 clipLR, u32 view);
    void Free_Particles();

    i32 count = 0;
    BatchParticle* particles = nullptr;
    i32 elapsed = 0;
    // Pairs of the owner's blur points for the jets that sit on them.
    i16 blurPoints[2 * BATCH_MAX_COUNT * 3] = {};
};

// The starter of batch rows: 1 started, 0 not.
i32 StartSFXBatchAnim(SFXStartInfo record);
void Install_Batch();
