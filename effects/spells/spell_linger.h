// The lingering area spells: they fly to a point like any bullet, then stay
// there as a bullet step task and keep acting on the spot. The web lies
// unseen after one impact, the mist suppresses attacks, the fire burns in
// six pulses and the locusts strike every 30 ticks for a fixed time.
#pragma once

#include "effects/bullet/bullet.h"

// The shared flight: the mover to the order's point, and at its end the
// class's arrival work, which schedules the linger task.
class LingerSpell : public Bullet {
  public:
    using Bullet::Bullet;
    i32 Process() override;

  protected:
    // The arrival: 0 when the linger task cannot be scheduled.
    virtual i32 Arrive() = 0;
    // The movement-less path's fatal codes (schedule, dead target).
    virtual i32 Schedule_Code() const = 0;
    virtual i32 Dead_Code() const = 0;
    // The web arrives like a plain bullet, right after a failed start too.
    virtual bool Arrives_Like_Plain() const { return false; }
    // The linger task; its first word holds the tick the linger ends.
    Task* Schedule_Linger(u32 firstDelay);
};

class SpiderWeb : public LingerSpell {
  public:
    using LingerSpell::LingerSpell;
    i32 TaskStep(Task* task) override;
    i32 Draw(u32, u32, u32) override { return 1; }
    i32 SL(SaveLoadManager* s) override;

  protected:
    i32 Arrive() override;
    i32 Schedule_Code() const override { return 2053067; }
    i32 Dead_Code() const override { return 2053068; }
    bool Arrives_Like_Plain() const override { return true; }
    i32 SL_Own(SaveLoadManager* s) override;

  private:
    // Always none; kept for the saved block's shape.
    K2Object* linked = nullptr;
};

class MistBreath : public LingerSpell {
  public:
    using LingerSpell::LingerSpell;
    i32 TaskStep(Task* task) override;
    i32 SL(SaveLoadManager* s) override;

  protected:
    i32 Arrive() override;
    i32 Schedule_Code() const override { return 2053073; }
    i32 Dead_Code() const override { return 2053074; }
};

constexpr u8 FIRE_BREATH_PULSES = 6;

class FireBreath : public LingerSpell {
  public:
    using LingerSpell::LingerSpell;
    i32 TaskStep(Task* task) override;
    i32 SL(SaveLoadManager* s) override;
    u8 PulsesLeft() const { return pulsesLeft; }

  protected:
    i32 Arrive() override;
    i32 SL_Own(SaveLoadManager* s) override;
    i32 Schedule_Code() const override { return 2053075; }
    i32 Dead_Code() const override { return 2053076; }

  private:
    u8 pulsesLeft = FIRE_BREATH_PULSES;
};

class Locust : public LingerSpell {
  public:
    using LingerSpell::LingerSpell;
    i32 TaskStep(Task* task) override;
    i32 SL(SaveLoadManager* s) override;

  protected:
    i32 Arrive() override;
    // The movement-less swarm takes the family's instant path: the base's
    // codes.
    i32 Schedule_Code() const override { return 2053053; }
    i32 Dead_Code() const override { return 2053054; }
};
