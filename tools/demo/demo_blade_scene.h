// The blade hero scene of the demo's scripted orders, last in the battle:
// the west centre trains a blade hero once everything else the script makes
// has come into being, and sends it at the east group, where it falls and
// its blade stays lying on the map.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// Trained after the transport scene's last object, so that no index the
// battle hands out before it changes.
constexpr int DEMO_HERO_TRAIN_TICK = 2760;
// The instance index the battle hands the hero, which the script orders it
// by, and the tick it is sent at the east group, whose fighters (by
// instance index) turn on it: those the casters are not firing at then,
// so that the spells run as before.
constexpr int DEMO_HERO_INDEX = 57;
constexpr int DEMO_HERO_ATTACK_TICK = 2815;
constexpr int DEMO_HERO_FOES[4] = {14, 16, 18, 20};

std::vector<Cmd> Demo_Blade_Scene_Orders();
