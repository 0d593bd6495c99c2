// The final scenes of the demo's scripted orders, after the mothership has
// taken its escorts back aboard: the west centre trains two AsoozelMir
// bombers. One stays idle and blows itself up where it stands 600 ticks
// after it came out; the other is sent at the east centre, walks up to it
// and blows itself up there. Last comes a tribute van: sent to fetch a
// batch of ki from the centre (the camp's purse holds less than a batch by
// then, so it comes back empty), it drives east to the east centre and,
// once its first 512 ticks are over, goes over to the east camp.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// Queued one a tick, in this order, once the late kinds are out.
constexpr int DEMO_FINAL_TRAIN_TICK = 3400;
// The instance indexes the battle hands them.
constexpr int DEMO_IDLE_BOMBER_INDEX = 41;
constexpr int DEMO_ATTACK_BOMBER_INDEX = 70;
// The van, its fetch, and its drive to within reach of the east centre.
constexpr int DEMO_VAN_TRAIN_TICK = DEMO_FINAL_TRAIN_TICK + 2;
constexpr int DEMO_VAN_INDEX = 50;
constexpr int DEMO_VAN_FETCH_TICK = 3600;
// It sets out as soon as it is back from the fetch: its index is a fallen
// caster's, whose scripted rounds from tick 3800 on would stop it short.
constexpr int DEMO_VAN_DRIVE_TICK = 3610;
constexpr i16 DEMO_VAN_DRIVE_TO[2] = {720, 600};
// The attacking bomber's order and its target.
constexpr int DEMO_BOMBER_ATTACK_TICK = 3540;
constexpr int DEMO_BOMBER_TARGET = 5;

std::vector<Cmd> Demo_Final_Scene_Orders();
