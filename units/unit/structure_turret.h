// The defensive towers: structures that start watching for enemies the
// moment they are placed or built, keep a short list of candidate targets,
// take every order in place of the queue and attack and stand more simply
// than other units.
#pragma once

#include "units/unit/unit.h"

constexpr i32 TURRET_TARGET_SLOTS = 16;
// A candidate farther than this leaves the list.
constexpr i32 TURRET_DROP_DISTANCE = 350;

class StructureTurret : public Unit {
  public:
    StructureTurret() = default;
    explicit StructureTurret(u16 definitionId) : Unit(definitionId) {}

    // The order replaces the queue, as SetCmd does.
    i32 PushCmd(const Cmd* c) override;
    // 1 when a new target was put in the primary holder: the nearest live
    // candidate, or, when the list overflowed, one found in sight range.
    i32 ChangeCurrentTarget() override;
    // Gives back the references of the candidates; the count becomes 0.
    i32 ReleaseTargets() override;
    i32 Place(u32 xy, i32 z) override;
    i32 Destroy() override;
    i32 CmdAttack() override;
    // Unlike a unit's stand it keeps the primary target holder.
    i32 CmdStand(i32 arg) override;
    // The placement test is always the plain one.
    i32 ProcessBuild(u32 xy, i32 z, i32 strict, i32 flag) override;

    i32 GetTargetCount() const { return targetCount; }

  private:
    // Not saved: a loaded turret starts with an empty list.
    i32 traceBase = 0;
    i16 targets[TURRET_TARGET_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1,
                                        -1, -1, -1, -1, -1, -1, -1, -1};
    i32 targetCount = 0;
};

// Lets the unit factories build the towers.
void Install_Structure_Turret();
