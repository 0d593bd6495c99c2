// The transport scene of the demo's scripted orders, late in the battle
// once the west centre has trained its spell casters: the centre trains a
// transport, which fetches the back file of the west group one by one,
// drives it across the valley to its southern edge and puts it down there;
// meanwhile a fighter of the group's front file makes a decoy beside itself
// and the camp's ki drawer builds a watchtower.
#pragma once

#include <vector>

#include "core/object/cmd.h"

// Everything the scene makes comes into being after the last caster, so
// that the indexes the battle hands out before stay as they are.
// The transport the west centre trains, queued behind the casters.
constexpr int DEMO_TRANSPORT_KIND = 1110;
constexpr int DEMO_TRANSPORT_TRAIN_TICK = 2414;
// The instance index the battle hands the transport, which the script
// orders it by.
constexpr int DEMO_TRANSPORT_INDEX = 56;
// The squad it loads: the west group's back file, by instance index.
constexpr int DEMO_SQUAD[4] = {7, 9, 11, 13};
// The tick the transport sets out to fetch the squad, and where it puts
// the squad down.
constexpr int DEMO_LOAD_TICK = 2710;
constexpr i16 DEMO_UNLOAD_AT[2] = {192, 1408};
// The west camp's ki drawer leaves its work to build a watchtower by the
// camp, then goes back to it: the tick and the spot.
constexpr int DEMO_TOWER_TICK = 2705;
constexpr i16 DEMO_TOWER_AT[2] = {384, 96};
// The fighter that makes a decoy, the tick and the spot: the decoy has
// drained away by the end of the script.
constexpr int DEMO_DECOY_MAKER = 6;
constexpr int DEMO_DECOY_TICK = 2645;
constexpr i16 DEMO_DECOY_AT[2] = {416, 880};

std::vector<Cmd> Demo_Transport_Orders();
