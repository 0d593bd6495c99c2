// The late scenes of the demo's scripted orders, after the blade hero: the
// west centre trains a patrolling flyer, a shooter of arcing bolts, one of
// homing bolts and a mothership. The flyer patrols the valley, bobbing and
// landing at each end; the shooters fire at the east group; the mothership
// launches its two escorts to its sides and later calls them back aboard.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// Queued behind the blade hero, one a tick, in this order.
constexpr int DEMO_LATE_TRAIN_TICK = 2761;
// The instance indexes the battle hands them, freed ones as they come out
// every 60 ticks, which the script orders them by.
constexpr int DEMO_PATROL_FLYER_INDEX = 64;
constexpr int DEMO_ARC_SHOOTER_INDEX = 69;
constexpr int DEMO_HOMING_SHOOTER_INDEX = 42;
constexpr int DEMO_MOTHERSHIP_INDEX = 71;
// The flyer's patrol, from where it stands by the west centre down the
// west side of the valley and back.
constexpr int DEMO_PATROL_TICK = 2900;
constexpr i16 DEMO_PATROL_TO[2] = {700, 900};
// The shooters' targets in the east group (by instance index) and the tick
// they are set on them.
constexpr int DEMO_SHOOT_TICK = 3000;
constexpr int DEMO_SHOOTER_TARGETS[2] = {15, 18};
// The mothership's launch, and its recall of the escorts.
constexpr int DEMO_LAUNCH_TICK = 3080;
constexpr int DEMO_RECALL_TICK = 3300;

std::vector<Cmd> Demo_Late_Scene_Orders();
