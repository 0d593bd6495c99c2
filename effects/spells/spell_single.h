// The single-shot spells: each ends after one hit or one run of hits. The
// sword hits whatever it passes through, the drain carries hit points back
// to its caster, the holy light strikes when its picture reaches a frame,
// the mine waits for a unit, and the curse and the gas hit without flying.
#pragma once

#include "effects/bullet/bullet.h"

constexpr i32 JOB_MINE_CHECK = 1100;
i32 MineCheckJob(Task* task);

class HolySword : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;
    i32 SetPosition(u32 xy, i32 newZ) override;
    i32 Draw(u32, u32, u32) override { return 0; }
    i32 SL(SaveLoadManager* s) override;
};

class MagicDrainHP : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 Drained() const { return drained; }

  protected:
    i32 SL_Own(SaveLoadManager* s) override;

  private:
    i32 drained = 0;
};

// The trigger frame of the light's picture.
constexpr u8 HOLY_LIGHT_TRIGGER = 8;

class HolyLight : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;
    i32 Draw(u32, u32, u32) override { return 0; }
    i32 SL(SaveLoadManager* s) override;
    u8 Phase() const { return phase; }

  protected:
    i32 SL_Own(SaveLoadManager* s) override;

  private:
    void Show_Light();
    u8 phase = 0;
};

class Mine : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Place(u32 xy, i32 newZ) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    i32 SL(SaveLoadManager* s) override;
    // 1 to keep waiting, 0 when it exploded.
    i32 CheckTrigger();
};

class Curse : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
};

class AnthraxGas : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
};
