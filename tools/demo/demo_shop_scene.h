// The shop scene closes the demo's scripted orders: behind the tribute van
// the west centre trains a magic hero (not a second blade hero: a centre is
// no hero building, so the camp's first blade hero stays on its list of
// heroes in production and bars another). The hero walks to the west
// camp's village, buys a teleport scroll at its shop for 10 ki and reads
// it, landing east of the centre.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// Queued behind the van.
constexpr int DEMO_SHOP_TRAIN_TICK = 3403;
// The instance index the battle hands the hero.
constexpr int DEMO_SHOPPER_INDEX = 16;
// Its walk to beside the village, its purchase and its teleport.
constexpr int DEMO_SHOP_VISIT_TICK = 3700;
constexpr i16 DEMO_SHOP_VISIT_TO[3] = {140, 448, 0};
constexpr int DEMO_SHOP_BUY_TICK = 3950;
constexpr int DEMO_SHOP_TELEPORT_TICK = 4000;
constexpr i16 DEMO_SHOP_TELEPORT_TO[3] = {160, 360, 0};

std::vector<Cmd> Demo_Shop_Scene_Orders();
