// The tribute van: it fetches a batch of 1000 Ki, Ore or food (or the
// fourth kind of load, a flag only) from its team's nearest drop-off and
// carries it as its resource load. From 512 ticks after it is built it goes
// over to the team of the first non-allied unit that comes within 256 pixels
// of it, load and all.
#pragma once

#include "units/unit/unit.h"

constexpr i32 TRIBUTE_VAN = 1136;
constexpr i32 JOB_VAN_CHANGE_TEAM = 9011;

// The fetch orders, and the fetch kinds they start.
constexpr i32 ORDER_FETCH_KI = 6013;
constexpr i32 ORDER_FETCH_ORE = 6014;
constexpr i32 ORDER_FETCH_FOOD = 6015;
constexpr i32 ORDER_FETCH_FOURTH = 6016;
enum FetchKind : i32 { FETCH_NONE = 0, FETCH_KI, FETCH_ORE, FETCH_FOOD, FETCH_FOURTH };

constexpr i32 VAN_LOAD = 1000;
constexpr u32 VAN_CHANGE_TEAM_DELAY = 512;
constexpr i32 VAN_CAPTURE_REACH = 256;

class TribVan : public Unit {
  public:
    // For loading: the team-change job comes from the save.
    TribVan() = default;
    // Schedules the team-change job; fatal when it cannot.
    explicit TribVan(u16 definitionId);

    i32 Process() override;

    i32 GetResource1() override { return ore; }
    i32 GetResource2() override { return ki; }
    i32 GetResource3() override { return food; }
    i32 AddResource1(i32 n) override;
    i32 AddResource2(i32 n) override;
    i32 AddResource3(i32 n) override;
    i32 TakeResource1(i32 n) override;
    i32 TakeResource2(i32 n) override;
    i32 TakeResource3(i32 n) override;
    // A van on a fetch trip counts as carrying, so its idle behaviour
    // stays quiet.
    i32 GetResourceTotal() override { return fetchKind; }

    i32 SL(SaveLoadManager* s) override;

    // 0 when the van already belongs to the team, else 1.
    i32 ChangeTeam(i32 t) override;
    // The fetch order of the kind, one phase a call.
    i32 FetchLoad(i32 kind);
    i32 GetFetchKind() const { return fetchKind; }
    i32 HasFourthLoad() const { return fourthLoad; }

    // The team-change job: its argument is the van.
    static i32 ProcessTribVanChangeTeam(Task* task);

  private:
    // The amount of the kind carried (the flag for the fourth load).
    i32 Carried(i32 kind) const;
    void Take_Load(i32 kind);
    void End_Fetch();

    i32 fetchKind = FETCH_NONE;
    i32 ore = 0;
    i32 ki = 0;
    i32 food = 0;
    u8 fourthLoad = 0;
};

// The van's class and its team-change job: 0 when the job cannot be
// registered.
i32 Install_Trib_Van();
