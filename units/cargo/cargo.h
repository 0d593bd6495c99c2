// The hold of a carrying unit. A transport's hold (Cargo) takes passengers
// off the map and puts them down next to it again; a carrier's seats
// (RideCargo) hold riders that stay on the map. Both hold at most 12 units,
// counted by the room each takes, and wait for a unit to come close with a
// pick-up task of their own.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
class Unit;
struct Task;

constexpr i32 CARGO_CAPACITY = 12;
constexpr i32 JOB_CARGO_PICKUP = 1501;
constexpr i32 CARGO_PERIOD = 10;
constexpr i32 CARGO_PICKING_UP = 3;

class Cargo {
  public:
    Cargo() = default;
    virtual ~Cargo() = default;

    // Takes the unit: 1, or 0 when it is refused (a full hold, no or a dead
    // unit, a unit larger than the free room).
    virtual i32 Load(K2Object* unit);
    // Puts down the most recently loaded passenger of the kind. 1.
    virtual i32 UnloadById(i32 id);
    // Puts down every passenger that finds a spot. 1.
    virtual i32 UnloadAll();
    virtual i32 IsRideCargo() { return 0; }

    // The unit's side: the first passenger (null when empty), the removal
    // of entry n without placing it (1, or 0 for no such entry), the room
    // used, a rider by instance index, the end of the pick-up.
    virtual K2Object* GetFirstPassenger();
    virtual i32 Unload(i32 n);
    virtual i32 GetLoad() { return roomUsed; }
    virtual i32 TakeRider(i32 rider);
    virtual void StopTask();

    // The hold's block of the unit's save (0 on a write failure or on data
    // a load refuses), and the saved task position back to the task.
    virtual i32 DoSL(SaveLoadManager* s);
    virtual i32 AfterLoad();

    // A passenger back on the map near the carrier: 0, and nothing changed,
    // when no spot takes it.
    i32 PutDown(K2Object* unit);
    // The carrier died: every passenger dies with it. 1.
    i32 KillAll();
    // The count, and the passengers when out holds at least count: 1, else 0.
    i32 GetPassengers(i32* outCount, K2Object** out, i32 capacity);
    // The pick-up task (every 2 ticks) for the unit the carrier's primary
    // target holds: 1 started, 0 when no task can be had or one runs.
    i32 StartPickupTask();
    static i32 PickupJob(Task* task);

    void SetCarrier(Unit* unit) { carrier = unit; }
    Unit* GetCarrier() const { return carrier; }
    i32 GetCount() const { return count; }
    i32 GetState() const { return state; }
    i32 IsPickingUp() const { return task ? 1 : 0; }

  protected:
    // The carrier's load and unload sounds.
    void Play_Sound(i32 ofKind1137, i32 other);
    i32 Room_Free() const { return CARGO_CAPACITY - roomUsed; }
    bool Refuses(K2Object* unit);
    void Append(K2Object* unit);

    K2Object* passengers[CARGO_CAPACITY] = {};
    u8 count = 0;
    u8 roomUsed = 0;
    i32 state = 0;
    Unit* carrier = nullptr;
    i32 period = CARGO_PERIOD;
    Task* task = nullptr;

  private:
    i32 Pickup_Step(Task* t);
    i32 End_Pickup(u32 trace);
    i32 savedTask = -1;
};

// A carrier's seats: riders keep their place and orders on the map.
class RideCargo : public Cargo {
  public:
    // Also refused while the carrier carries goods (its mark is set).
    i32 Load(K2Object* unit) override;
    i32 UnloadById(i32 id) override;
    i32 UnloadAll() override;
    i32 IsRideCargo() override { return 1; }
};

// The hold of a definition id: seats for 1052, 1112, 1115, 1137 and 1142,
// a transport's hold for 1101, 1102 and 1110, null for any other.
Cargo* Cargo_New(i32 id);

// Hooks of the hold for code above the units: the unit's group told that
// it is back on the map. Empty, nobody hears.
struct CargoHooks {
    void (*unitBack)(void* group, K2Object* unit) = nullptr;
};
extern CargoHooks Cargo_Hooks;

// Fills the unit's hold hook, the carrier orders' and the death code's
// hold hooks, and registers the pick-up job: 0 when it cannot be registered.
i32 Install_Cargo();
