// The weapon kinds with a step of their own: a vehicle's turret gun that
// turns apart from the hull, a defensive structure's gun that picks its own
// targets, the mine layer, the SDI spotter's lock and the cross. Each kind saves the
// weapon's body and then its own fields (DoSL); SL reports a failing part
// as fatal, but a stream that failed (a short file) only fails the load.
#pragma once

#include "platform/types.h"
#include "units/weapon/weapon.h"

class TankTurret : public Weapon {
  public:
    explicit TankTurret(i32 id) : Weapon(id) {}
    i32 DoSL(SaveLoadManager* s) override;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    float GetTurretAngle() const { return turretAngle; }

  private:
    i32 Swing_Step();
    i32 Release_Shell(i32 muzzleX, i32 muzzleY, i32 muzzleZ);
    // Radians of the turret bone against the hull.
    float turretAngle = 0.0f;
};

class TurretWeapon : public Weapon {
  public:
    explicit TurretWeapon(i32 id) : Weapon(id) {}
    i32 DoSL(SaveLoadManager* s) override;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    float GetTurretAngle() const { return turretAngle; }

  private:
    // A new target within reach: 0 when none is found (the weapon stopped).
    i32 Retarget(u32 trace);
    i32 Shoot();
    float turretAngle = 0.0f;
};

class LayMine : public Weapon {
  public:
    explicit LayMine(i32 id) : Weapon(id) { usesLeft = 1; }
    i32 DoSL(SaveLoadManager*) override { return 1; }
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;

  private:
    i32 Lay(i32 muzzleX, i32 muzzleY);
};

class SDILockWeapon : public Weapon {
  public:
    explicit SDILockWeapon(i32 id) : Weapon(id) {}
    i32 DoSL(SaveLoadManager* s) override;
    i32 Process() override;
    i32 SL(SaveLoadManager* s) override;
    i32 Start() override;
    // The battle panel's countdown: ticks left of the lock, 0 when none.
    i32 GetCooldownLeft();
    i32 GetLockEndTick() const { return lockEndTick; }
    u8 IsLockDone() const { return lockDone; }

  private:
    void Release_Lock();
    i32 Aim_Step();
    i32 Swing_Step();
    i32 Motion_Step();
    void Lock_On();
    i32 lockEndTick = 0;
    u8 lockDone = 0;
};

// The cross: a burst of four bullets at the weapon's range straight up,
// down, left and right of its owner, for one payment of MP.
class CrossWeapon : public Weapon {
  public:
    explicit CrossWeapon(i32 id) : Weapon(id) {}
    i32 Process() override;
    i32 Start() override { return Weapon::Start() ? 1 : 0; }
    i32 SL(SaveLoadManager* s) override;

  protected:
    i32 Release_Shot(i32 muzzleX, i32 muzzleY) override;

  private:
    // The burst's damage bonus for each bullet.
    i32 Burst_Bonus(ObjectDef* bulletDef);
};
