// What a unit asks of the objects it owns: the movement controller, the
// weapon set, the production queue, the idle behaviour, the cargo hold, the
// work orders and the follow watcher. Each kind's own code implements these;
// a unit whose hook gave none answers as a unit without it.
#pragma once

#include "platform/types.h"
#include "units/cargo/cargo.h"
#include "units/move/movement.h"

class K2Object;
class RefCensus;
class SaveLoadManager;
class Unit;
class Weapon;

// Every owned object saves and loads its own block (0 on failure) and, after
// a load, turns its saved task positions back into tasks (1 when it can).
// The movement controller is a class family of its own (units/move).

// The unit's view of its weapon set (units/weapon/attacker.h builds it).
class WeaponSet {
  public:
    virtual ~WeaponSet() = default;
    // Tells every weapon its owner.
    virtual void SetOwner(Unit* unit) = 0;
    virtual void ReleaseAll() = 0;
    virtual i32 GetCount() = 0;
    virtual K2Object* GetCurrentWeapon() = 0;
    virtual i32 GetCurrentSlot() = 0;
    // Swaps the weapon of that slot into slot 0.
    virtual i32 SetCurrentSlot(i32 slot) = 0;
    virtual i32 GetWeaponId(i32 slot) = 0;
    virtual i32 SelectById(i32 id) = 0;
    virtual i32 FindSlotById(i32 id) = 0;
    virtual K2Object* FindWeaponById(i32 id) = 0;
    virtual K2Object* GetWeapon(i32 slot) = 0;
    virtual i32 GetMaxRanges(i32* ground, i32* air) = 0;
    // The slot whose weapon object has this instance index, -1 when none.
    virtual i32 FindSlotByObjectId(i32 index) = 0;
    virtual i32 GetCurrentWeaponMode() = 0;
    // Changes the uses count of the weapon of that definition id.
    virtual void AddUses(i32 weaponId, i32 delta) = 0;
    virtual void StopCurrent() = 0;
    virtual i32 SL(SaveLoadManager* s) = 0;
    virtual i32 RelinkTasks() = 0;
    // Whether the weapon of that definition id has uses left, and whether
    // it may be used; 0 when the set has none.
    virtual i32 HasUsesById(i32) { return 0; }
    virtual i32 CanUseById(i32) { return 0; }
    // The current weapon's reach tests against the owner's primary target:
    // from a standing point (x, y, z), the same with the measured distance
    // and reach, the reach alone, and from the owner's own position; 0
    // without a current weapon.
    virtual i32 InAttackRangeFrom(i32, i32, i32) { return 0; }
    virtual i32 InAttackRangeAt(i32, i32, i32, i32*, i32*) { return 0; }
    virtual i32 GetAttackReach() { return 0; }
    virtual i32 IsTargetInRange() { return 0; }
    // Takes the weapon of that definition id out of the set and frees it.
    virtual void RemoveWeaponById(i32) {}
    // Makes the slot current and starts its weapon: 0 when it cannot.
    virtual i32 SelectWeapon(i32) { return 0; }
    virtual void SetCurrentWeaponMode(i32) {}
    // Back to slot 0 as the current weapon.
    virtual void ResetCurrent() {}
    // The carrier died: the weapons that lie on the map go back there.
    virtual void DropVisualWeapons() {}
    // A weapon joining the set (a refused one stays the caller's), and the
    // pick-up and drop of map weapons; a set without them refuses.
    virtual i32 AddWeapon(Weapon*) { return 0; }
    virtual bool CanPickup(bool) const { return false; }
    virtual bool CanDrop(bool) const { return false; }
    virtual i32 Pickup(K2Object*, Weapon*, bool) { return 0; }
    virtual i32 Drop(bool) { return 0; }
    // Whether a weapon of that id may join the set; the picked-up weapon
    // dropped and the first two weapons swapped.
    virtual i32 CanAddWeaponId(i32) { return 0; }
    virtual void SwapPickup() {}
    // The references the set holds on its weapons, into the census.
    virtual void Count_References(RefCensus&) const {}
};

class Producer {
  public:
    virtual ~Producer() = default;
    // The unit that produces, told when the record is attached.
    virtual void SetOwner(Unit*) {}
    virtual i32 CountQueued(i32 id) = 0;
    virtual i32 CancelProduce(i32 id) = 0;
    virtual i32 RemainingTime() = 0;
    virtual i32 QueuedCost(i32* a, i32* b, i32* c) = 0;
    virtual i32 Make(i32 id) = 0;
    virtual i32 CurrentId() = 0;
    // The current production step: remaining and total ticks.
    virtual i32 StepRemaining() = 0;
    virtual i32 StepTotal() = 0;
    virtual void StopTask() = 0;
    virtual i32 SL(SaveLoadManager* s) = 0;
    virtual i32 ResolveTask() = 0;
};

class IdleTask {
  public:
    virtual ~IdleTask() = default;
    virtual void SetOwner(Unit*) {}
    virtual i32 IsRunning() = 0;
    virtual i32 Restart() = 0;
    virtual void Stop() = 0;
    // 2 while waiting.
    virtual i32 GetState() = 0;
    virtual u32 NextEvenTick() = 0;
    virtual i32 SL(SaveLoadManager* s) = 0;
    virtual i32 RelinkTask() = 0;
    // The counter a flyer's idle motion (circling, hovering, floating)
    // keeps its place in.
    virtual i32 GetMotionCounter() { return 0; }
    virtual void SetMotionCounter(i32 b) { (void)b; }
};

// The long-running jobs behind building, research, upgrades, cloning,
// mutation, level changes and repair.
class WorkOrder {
  public:
    virtual ~WorkOrder() = default;
    // Starts the work for its unit (a research or upgrade with its id, a
    // copy with its kind): 0 when it refuses. One that cannot start refuses.
    virtual i32 Start(i32) { return 0; }
    // The change of kind's target, told after the start.
    virtual void SetTargetId(i32) {}
    virtual float GetProgress() = 0;
    virtual float GetTotal() = 0;
    virtual i32 GetThirdValue() = 0;
    virtual i32 Remaining() = 0;
    virtual i32 GetState() = 0;
    virtual i32 TargetId() = 0;
    virtual i32 SL(SaveLoadManager* s) = 0;
};

class SelfRepair {
  public:
    virtual ~SelfRepair() = default;
    virtual i32 SL(SaveLoadManager* s) = 0;
};

// The eight work-order slots, in the unit's order.
enum WorkSlot : i32 {
    WORK_BUILD = 0,
    WORK_RESEARCH = 1,
    WORK_UPGRADE = 2,
    WORK_CLONE = 3,
    WORK_MUTATE = 4,
    WORK_CHANGE_LEVEL = 5,
    WORK_PUSH_BACK = 6,
    WORK_REPAIR = 7,
    WORK_SLOT_COUNT = 8
};
