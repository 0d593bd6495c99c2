// The SDI structure: a unit that enters its team's SDI registry once it is
// placed or built, leaves it when destroyed, and fires at the position a
// spotter marked.
#pragma once

#include "units/unit/unit.h"

// The bullet launch of the weapons code: from the unit's position toward the
// target, with the bullet and weapon definitions. Empty, nothing flies.
struct SDIUnitHooks {
    void (*shootBullet)(K2Object* owner, i32 x, i32 y, i32 z, i32 bulletId, i32 weaponId) = nullptr;
};
extern SDIUnitHooks SDI_Unit_Hooks;

class SDIUnit : public Unit {
  public:
    SDIUnit() = default;
    explicit SDIUnit(u16 definitionId) : Unit(definitionId) {}

    i32 Place(u32 xy, i32 z) override;
    i32 Destroy() override;
    i32 ProcessBuild(u32 xy, i32 z, i32 strict, i32 flag) override;
    // The handler of the where-attack order: fires at the order's position,
    // spends the weapon's mana and frees the spotter's reservation.
    i32 CmdWhereAttack() override;

  protected:
    void Team_Changed(i32 from) override;
};

// Lets the unit factories build SDI structures and points the unit code's
// detector registration at the registry.
void Install_SDI_Unit();
