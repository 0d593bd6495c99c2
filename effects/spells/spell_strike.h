// The spells that strike rather than fly: the lightning beam stretched from
// its caster to its target, the storm that calls down strikes on the enemy
// units around its point, and the zigzag that jumps from unit to unit.
#pragma once

#include "effects/bullet/bullet.h"

constexpr i32 JOB_LIGHTNING_STEP = 2800;
i32 LightningStepJob(Task* task);

class Lightning : public Bullet {
  public:
    using Bullet::Bullet;
    // Only remembers the start point: the beam goes on the map with its
    // order.
    i32 Place(u32 xy, i32 newZ) override;
    i32 Process() override;
    void UpdateDrawRect() override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    // The next frame of the beam: 0 after its last.
    i32 StepFrame() override;
    i32 SL(SaveLoadManager* s) override;
    float Stretch() const { return stretch; }

  protected:
    i32 SL_Own(SaveLoadManager* s) override;

  private:
    i16 startX = 0;
    i16 startY = 0;
    i16 startZ = 0;
    float stretch = 1.0f;
    u8 unused = 0;
};

class MultiLightning : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    u8 Phase() const { return phase; }

  protected:
    i32 SL_Own(SaveLoadManager* s) override;

  private:
    void Strikes();
    i32 Hit_Enemies();
    u8 phase = 0;
};

class ZigZag : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    void SetParity(u8 p) { parity = p; }
    u8 Parity() const { return parity; }

  protected:
    i32 SL_Own(SaveLoadManager* s) override;

  private:
    void Arrive();
    void Next_Link(K2Object* target, u8 nextParity);
    u8 parity = 0;
};
