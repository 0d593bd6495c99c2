// Kind 1104, the mothership: two places for escort craft (1140 in place 0,
// 1141 in place 1), which its own production queue makes; it holds them
// aboard, launches them to its sides and recalls them.
#pragma once

#include "units/unit/unit.h"

constexpr i32 MOTHERSHIP_KIND = 1104;
constexpr i32 ESCORT_A = 1140;
constexpr i32 ESCORT_B = 1141;
constexpr i32 MOTHERSHIP_PLACES = 2;
// Where a launched escort is sent: ahead of the mothership and aside.
constexpr i32 ESCORT_AHEAD = 75;
constexpr i32 ESCORT_ASIDE = 35;

enum PartState : u8 { PART_EMPTY = 0, PART_ORDERED = 2, PART_ABOARD = 4, PART_OUT = 8 };

class AsoozelMirB : public Unit {
  public:
    AsoozelMirB() = default;
    explicit AsoozelMirB(u16 definitionId) : Unit(definitionId) {}

    i32 HasParts() override { return 1; }
    // Fills empty places from the production queue: the number made.
    i32 CreateParts(i32 count) override;
    // The first place in state s takes the unit of the instance index
    // aboard: 0 when there is none.
    i32 AttachPart(i32 unitIndex, i32 s) override;
    i32 PartIndexOf(i32 unitIndex) override;
    // A part leaving for good empties its place.
    i32 DetachPart(i32 unitIndex) override;
    i32 ProducerMake(i32 id) override;
    i32 ProducerCancel(i32 id) override;
    i32 CountPartsReady() override { return Count_In(PART_ABOARD); }
    i32 CountPartsBusy() override { return Count_In(PART_OUT); }
    i32 HasFreePartSlot() override;
    i32 IsPartVisible(i32 i) override;
    i32 LaunchParts(i32 arg) override;
    i32 RecallParts(i32 arg) override;
    // A part out lands aboard: 0 when the unit is no part out of this one.
    i32 DockPart(i32 unitIndex) override;
    i32 PartReturned(i32 unitIndex) override;
    // Where the part of the instance index docks (-1: place 0's spot): 0
    // when the unit is no part of this one.
    i32 GetDockPoint(i16* out, i32 unitIndex) override;
    // The mothership dies: parts aboard die with it, parts out fly on alone.
    i32 ReleaseParts() override;
    // Parts aboard and out go over with the mothership.
    i32 ChangeTeam(i32 t) override;
    // With an escort aboard the mothership takes on more kinds of target.
    i32 CanAttack(i32 code, K2Object* target, i32 slot) override;
    i32 GetDefaultOrder(K2Object* target, i32 unused) override;
    i32 SL(SaveLoadManager* s) override;
    // Each escort in a place names this mothership, and no escort has two
    // places: 0 otherwise.
    i32 AfterLoad() override;
    // Each escort in a place is held.
    void Count_References(RefCensus& census) override;

    i32 PartState(i32 i) const { return places[i].state; }
    Unit* Part(i32 i) const { return places[i].part; }

  private:
    struct Place {
        Unit* part = nullptr;
        u8 state = PART_EMPTY;
    };
    i32 Count_In(u8 state) const;
    void Launch(i32 i);
    i32 Take_Aboard(i32 unitIndex);
    i32 Attack_Filter(i32 result, K2Object* target);

    Place places[MOTHERSHIP_PLACES];
};

// An escort craft (1140, 1141): it knows its mothership.
class AsoozelMirC : public Unit {
  public:
    AsoozelMirC() = default;
    explicit AsoozelMirC(u16 definitionId) : Unit(definitionId) {}

    // Records the mothership of the instance index: 0 when it already has
    // one or the index names no unit.
    i32 SetMothership(i32 index) override;
    i32 MothershipGone() override;
    // Leaves its place on the mothership for good.
    i32 LeaveMothership() override;
    // An escort taken over alone leaves its mothership.
    i32 ChangeTeam(i32 t) override;
    // Order 6022: flies to its dock point and lands aboard.
    i32 CmdReturnToMothership() override;
    i32 SL(SaveLoadManager* s) override;
    // The mothership names this escort in one of its places: 0 otherwise.
    i32 AfterLoad() override;
    // The mothership is held.
    void Count_References(RefCensus& census) override;
    Unit* Mothership() const { return mothership; }

  private:
    void Set_Returning(bool on);
    void End_Return();

    u8 spare = 0;
    Unit* mothership = nullptr;
};

// The escort kind made for place i.
constexpr i32 Escort_Of_Place(i32 i) {
    return i == 0 ? ESCORT_A : ESCORT_B;
}
