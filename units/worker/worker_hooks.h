// What workers and their sites ask of the teams, the effects and the sound
// above them. Empty: no drop-off or site is found, nothing is booked or
// paid (a team holds nothing), no effect shows and nothing is heard.
#pragma once

#include "platform/types.h"

class K2Object;

struct WorkerHooks {
    // The team's drop-offs: nearest to a unit, and nearest to a point.
    K2Object* (*findDropOff)(i32 team, K2Object* unit) = nullptr;
    K2Object* (*findDropOffAt)(i32 team, u32 xy, i32 z) = nullptr;
    // The nearest live sites with resource left (when asked), other than the
    // unit; KI sites free and uncovered.
    K2Object* (*findKiSite)(K2Object* unit, i32 onlyWithKi) = nullptr;
    K2Object* (*findOreSite)(K2Object* unit, i32 onlyWithOre) = nullptr;
    // The team's purse.
    i32 (*teamKi)(i32 team) = nullptr;
    i32 (*teamOre)(i32 team) = nullptr;
    i32 (*teamFood)(i32 team) = nullptr;
    void (*addKi)(i32 team, i32 n) = nullptr;
    void (*addOre)(i32 team, i32 n) = nullptr;
    void (*addFood)(i32 team, i32 n) = nullptr;
    // Never below 0.
    void (*subKi)(i32 team, i32 n) = nullptr;
    void (*subOre)(i32 team, i32 n) = nullptr;
    void (*subFood)(i32 team, i32 n) = nullptr;
    void (*addGatheredStats)(i32 team, i32 ki, i32 ore) = nullptr;
    // A sound at a unit, and the effect of a code or of a weapon's launch.
    void (*playSoundAt)(K2Object* unit, i32 sound) = nullptr;
    void (*effectByCode)(K2Object* unit, i32 code) = nullptr;
    void (*launchEffect)(K2Object* unit, i32 weaponId) = nullptr;
    // The battle panel's event for a site selected locally.
    void (*sitePanelEvent)(K2Object* site) = nullptr;
};
extern WorkerHooks Worker_Hooks;
