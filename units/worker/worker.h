// The gatherer kinds: a worker mines ore, draws and throws ki and works a
// village for food, and brings what it gathered to its team's drop-off.
// Each resource has its own job object, created and freed with the worker.
#pragma once

#include "units/unit/unit.h"
#include "units/worker/gather_jobs.h"

// The gatherer kinds.
constexpr i32 SHAOLIN = 1024;
constexpr i32 MASON = 1026;
constexpr i32 GOBLIN = 1080;
constexpr i32 STANLEY = 1124;

// The orders a worker handles itself.
constexpr i32 ORDER_DRAW_KI = 4001;
constexpr i32 ORDER_MINE_ORE = 4002;
constexpr i32 ORDER_WORK_VILLAGE = 4003;
constexpr i32 ORDER_DELIVER = 4004;
constexpr i32 ORDER_REPAIR = 4010;
constexpr i32 ORDER_HELP_BUILD = 8001;

// What a worker gathers now; the drop-off reads it.
enum WorkKind : i32 { WORK_NONE = 0, WORK_ORE = 1, WORK_KI = 2, WORK_FOOD = 3 };

// The global resource values by their use.
i32 Ki_Load();
i32 Ore_Load();
i32 Village_Ki_Payment();
i32 Village_Ore_Payment();

class Worker : public Unit {
  public:
    // For loading: the jobs are made, their fields come from the save.
    Worker();
    explicit Worker(u16 definitionId);
    ~Worker() override;

    i32 Process() override;
    i32 Destroy() override;
    i32 CanAttack(i32 code, K2Object* target, i32 slot) override;
    i32 GetDefaultOrder(K2Object* target, i32 unused) override;

    i32 GetResource1() override { return ore; }
    i32 GetResource2() override { return ki; }
    i32 GetResource3() override { return food; }
    i32 AddResource1(i32 n) override;
    i32 AddResource2(i32 n) override;
    i32 AddResource3(i32 n) override;
    i32 TakeResource1(i32 n) override;
    i32 TakeResource2(i32 n) override;
    i32 TakeResource3(i32 n) override;
    // For a worker the total is its work kind.
    i32 GetResourceTotal() override { return workKind; }
    void* GetWorkerJobA() override { return oreJob; }
    void* GetWorkerJobB() override { return kiJob; }
    void* GetWorkerJobC() override { return foodJob; }
    OreJob* GetOreJob() { return oreJob; }
    KiJob* GetKiJob() { return kiJob; }
    FoodJob* GetFoodJob() { return foodJob; }
    i32 GetOreSiteIndex() const { return oreSite; }
    void SetOreSiteIndex(i32 index) { oreSite = index; }
    i32 GetNoDropOff() const { return noDropOff; }
    void SetNoDropOff(i32 kind) { noDropOff = static_cast<u8>(kind); }
    i32 IsGatheringKi() { return currentOrder.code == ORDER_DRAW_KI; }
    i32 IsGatheringOre() {
        return currentOrder.code == ORDER_MINE_ORE || currentOrder.code == ORDER_DELIVER;
    }

    i32 SL(SaveLoadManager* s) override;

    // The order handlers.
    i32 CmdGatherKi();
    i32 CmdGatherOre();
    i32 CmdWork();
    i32 CmdWorkDone();

    // The order's phase, the new-order flag and the holders, for the jobs.
    UnitTarget& Site() { return target1; }
    UnitTarget& DropOff() { return target2; }
    i32 Phase() const { return orderPhase; }

  private:
    void Own_Jobs();
    i32 Worker_SL(SaveLoadManager* s);
    // Both holders released, phase 0 and the order ended.
    void End_Gather();
    // Marks the order ending: true when the caller stops here this tick.
    bool Give_Up();
    // Gives up and, unless held, ends the order.
    void Give_Up_And_End();
    K2Object* Order_Target(i32 code);
    // Moves to the point with the walk mode: false when the move cannot start.
    bool Walk_To(const i16* point);
    bool Walk_To_Building(K2Object* building);
    // The site's dock point into the holder's site; false while it has none.
    bool Take_Site(K2Object* site, bool remember, i16* point);
    i32 Go_To_Source(K2Object* source, i32 kind);
    bool Walk_To_Next(K2Object* next, bool remember);
    void Take_Work_Pose();
    i32 Start_Ki_Job();
    bool Has_Payment();

    i32 workKind = WORK_NONE;
    OreJob* oreJob = nullptr;
    KiJob* kiJob = nullptr;
    FoodJob* foodJob = nullptr;
    i32 ore = 0;
    i32 ki = 0;
    i32 food = 0;
    i32 oreSite = -1;
    u8 noDropOff = 0;
};

// 1 when the weapon definition of the id exists and is a visual weapon
// (weapon kinds 2, 3 and 4).
i32 IsVisualWeaponId(i32 weaponId);
