// The decoy a unit makes of itself (order 3005) and the marker a spell puts
// on the map (kind 1990): both fade, 10 HP every 30 ticks (job 1800), and
// are gone at 0. A decoy takes no commands; a marker has no definition,
// stands outside the map lists and only shows the fog around its spot.
#pragma once

#include "units/unit/unit.h"

constexpr i32 JOB_DRAIN = 1800;
constexpr i32 MARKER_KIND = 1990;

class DecoyUnit : public Unit {
  public:
    explicit DecoyUnit(u16 definitionId) : Unit(definitionId) {}
    // Placed, it is announced and starts fading; 0 when no fading task
    // could be had (it stays placed). It takes no commands either way.
    i32 Place(u32 xy, i32 z) override;
};

class MarkerUnit : public Unit {
  public:
    // The empty marker a saved game fills.
    MarkerUnit() = default;
    explicit MarkerUnit(u16 id);
    // Shows the fog, a sound and an effect at the spot and starts fading:
    // 0 when no fading task could be had.
    i32 Place(u32 xy, i32 z) override;
    // Dead and off the drawing, without a unit's death.
    i32 Destroy() override;
    i32 DrainStep() override;
};

// The fading job: its argument is the unit.
i32 Drain_Job(Task* task);

// The drain job under its id and the marker's class: 0 when they cannot be.
i32 Register_Decoy_Units();
