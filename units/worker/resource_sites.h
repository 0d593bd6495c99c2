// What workers gather from and deliver to: KI sites and ORE deposits, plain
// ore stores, the buildings that cover a site, villages and the drop-off
// centres. A site docks one worker at a time; amounts only go down.
#pragma once

#include "units/unit/unit.h"

constexpr i32 KI_SITE_FIRST = 1556;
constexpr i32 KI_SITE_LAST = 1558;
constexpr i32 ORE_DEPOSIT = 1559;
constexpr i32 MCC = 1127;  // the mobile centre: answers orders like a unit
constexpr i32 TEMPLE = 1515;
constexpr i32 ALLOY_EXTRACTOR = 1548;
constexpr i32 CASTLE = 1550;
constexpr i32 COMMAND_CENTER = 1555;
constexpr i32 DOCK_SLOTS = 20;

inline bool Is_Ki_Site_Kind(i32 id) {
    return id >= KI_SITE_FIRST && id <= KI_SITE_LAST;
}
inline bool Is_Drop_Off_Kind(i32 id) {
    return id == TEMPLE || id == ALLOY_EXTRACTOR || id == CASTLE || id == COMMAND_CENTER;
}

class KiOre : public Unit {
  public:
    KiOre();
    explicit KiOre(u16 definitionId);

    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    i32 Destroy() override;
    i32 GetDefaultGroundOrder(u32, i32, i32) override { return 0; }
    i32 GetDefaultOrder(K2Object*, i32) override { return 0; }
    i32 Hit(K2Object*, i32* damage) override;
    i32 Dock(i16* point, K2Object* worker) override;
    i32 CanDock(K2Object* worker) override;
    i32 LeaveDock(K2Object* worker, i32 giveOrder) override;
    i32 GetMark() override { return docked; }
    i32 GetResource1() override { return amount; }
    i32 GetResource2() override { return amount; }
    i32 TakeResource1(i32 n) override;
    i32 TakeResource2(i32 n) override { return TakeResource1(n); }
    i32 GetOreAmount() { return amount; }
    i32 GetOreCapacity() { return capacity; }
    i32 GetKiAmount() { return amount; }
    i32 GetKiCapacity() { return capacity; }
    void SetDockState(i32 v);
    i32 GetDockState() override { return covered; }
    i32 IsKiSite() override { return Is_Ki_Site_Kind(ID()); }
    // Whether the worker stands in one of the dock slots.
    bool Holds(const K2Object* worker) const;
    i32 IsOreSite() override { return ID() == ORE_DEPOSIT; }
    i32 SL(SaveLoadManager* s) override;
    void SetKiOreAmount(i32 value) override;
    // Each docked worker is held.
    void Count_References(RefCensus& census) override;

  private:
    i32 amount = 0;
    i32 docked = 0;
    K2Object* slots[DOCK_SLOTS] = {};
    i32 capacity = 0;
    u8 covered = 0;
};

class OrePlace : public Unit {
  public:
    OrePlace();
    explicit OrePlace(u16 definitionId);

    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    i32 GetDefaultGroundOrder(u32, i32, i32) override { return 0; }
    i32 GetDefaultOrder(K2Object*, i32) override { return 0; }
    i32 Hit(K2Object*, i32* damage) override;
    i32 GetResource1() override { return amount; }
    i32 TakeResource1(i32 n) override;
    i32 GetOreAmount() { return amount; }
    i32 GetOreCapacity() { return capacity; }
    void SetDockState(i32 v) { hidden = static_cast<u8>(v); }
    i32 GetDockState() override { return hidden; }
    i32 SL(SaveLoadManager* s) override;
    void SetOrePlaceAmount(i32 value) override;

  private:
    i32 amount = 2000;
    i32 capacity = 2000;
    u8 hidden = 0;
};

class Ore : public Unit {
  public:
    Ore() = default;
    explicit Ore(u16 definitionId) : Unit(definitionId) {}

    i32 Place(u32 xy, i32 z) override;
    i32 ProcessBuild(u32 xy, i32 z, i32 strict, i32 flag) override;
    i32 Destroy() override;
    i32 GetDefaultGroundOrder(u32, i32, i32) override { return 0; }
    i32 GetDefaultOrder(K2Object*, i32) override { return 0; }
    i32 Dock(i16* point, K2Object* worker) override;
    i32 CanDock(K2Object* worker) override;
    i32 LeaveDock(K2Object* worker, i32 giveOrder) override;
    i32 GetResource1() override;
    i32 TakeResource1(i32 n) override;
    i32 GetOreAmount();
    i32 GetOreCapacity();
    KiOre* CoveredSite() const { return site; }
    bool Holds(const K2Object* worker) const;
    i32 SL(SaveLoadManager* s) override;
    // Each worker inside is held.
    void Count_References(RefCensus& census) override;

  private:
    i32 Cover_Site();

    i32 docked = 0;
    K2Object* slots[DOCK_SLOTS] = {};
    KiOre* site = nullptr;
};

class Village : public Unit {
  public:
    Village() = default;
    explicit Village(u16 definitionId) : Unit(definitionId) {}

    i32 Destroy() override;
    i32 GetDefaultGroundOrder(u32, i32, i32) override { return 0; }
    i32 GetDefaultOrder(K2Object*, i32) override { return 0; }
    i32 Dock(i16* point, K2Object* worker) override;
    i32 CanDock(K2Object* worker) override;
    i32 LeaveDock(K2Object* worker, i32 giveOrder) override;
    i32 GetLinkedWorker() const { return linked; }
    i32 SL(SaveLoadManager* s) override;
    // The linked worker is held.
    void Count_References(RefCensus& census) override;

  private:
    i16 linked = -1;
};

constexpr i32 REVEAL_ENTRIES = 9;

class CmdCenter : public Unit {
  public:
    CmdCenter();
    explicit CmdCenter(u16 definitionId);

    i32 Destroy() override;
    i32 GetDefaultGroundOrder(u32 xy, i32 z, i32 unused) override;
    i32 GetDefaultOrder(K2Object* target, i32 unused) override;
    i32 Hit(K2Object* bullet, i32* damage) override;
    i32 Dock(i16* point, K2Object* worker) override;
    i32 CanDock(K2Object* worker) override;
    i32 SL(SaveLoadManager* s) override;

  private:
    // Sends the worker on after a delivery.
    void Send_On(K2Object* worker, i32 kind);
    bool Answers_Like_Unit();

    i32 revealTarget = 0;
    struct {
        i32 team;
        u8 count;
    } reveal[REVEAL_ENTRIES];
};

// The ki a drop-off receives for one ki load thrown from that distance.
i32 Ki_Throw_Payment(i32 load, i32 distance);
// A point clamped into the map.
void Clamp_To_Map(i16* point);
// The middle of the object's image rectangle's bottom edge at its level,
// clamped into the map: 1.
i32 Image_Dock_Point(K2Object* o, i16* point);
// The order the site or centre gives a worker it lets go: replacing its
// orders, from the tick orders execute on.
Cmd Worker_Order(K2Object* worker, i32 code, K2Object* target);
// Order 3000 to a free spot near the point, or to the point itself.
Cmd Worker_Move_Near(K2Object* worker, const i16* point);

// Whether the site or ore building holds the worker in a dock slot: a
// worker's mark alone may be another order's.
bool Docked_At(const K2Object* worker, K2Object* site);

// The job 1705 the centres' step runs: it ends at once.
i32 CmdCenter_Job(Task* task);
// A command centre's centre effect ends (mask 1's bit 0x2000): 1; 0 for
// any other unit.
i32 EndCenterEffect(K2Object* unit);
