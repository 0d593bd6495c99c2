// Kind 1128: a small unit that walks up to its target and blows itself up,
// and that blows itself up where it stands 600 ticks after it was placed
// unless it has started such an attack by then.
#pragma once

#include "units/unit/unit.h"

constexpr i32 ASOOZEL_MIR_A = 1128;
constexpr i32 JOB_SELF_DESTRUCT_TIMER = 1750;
constexpr u32 SELF_DESTRUCT_TIMER_DELAY = 600;
constexpr i32 ASOOZEL_BLAST_BULLET = 3128;
constexpr i32 ASOOZEL_BLAST_WEAPON = 2128;

class AsoozelMirA : public Unit {
  public:
    AsoozelMirA() = default;
    // Drawn at 0.3 of its size.
    explicit AsoozelMirA(u16 definitionId);

    // Placed, it takes no player's commands and its timer starts.
    i32 Place(u32 xy, i32 z) override;
    i32 ProcessBuild(u32 xy, i32 z, i32 strict, i32 flag) override;
    // Walks up to the target and explodes there.
    i32 CmdAttack() override;
    i32 SL(SaveLoadManager* s) override;

    i32 IsCharging() const { return charging; }
    // The timer's job: its argument is the unit.
    static i32 ProcessSelfDestructTimer(Task* task);

  private:
    void Start_Timer(u32 site);
    void End_Attack();

    u8 charging = 0;
};
