// The demo's scripted orders for torv-sim: 4,200 ticks of moves, patrols,
// stands, waits and an attack order, for the camps' units but their workers
// and two neutral ones of the demo map, a fighter hiding and showing itself
// again, the command centres' production, the camps' gathering, a
// transport carrying a squad across the valley, a blade hero falling to the
// east group, a patrolling flyer, two shooters and a mothership launching
// its escorts, two AsoozelMir bombers blowing themselves up, a tribute van
// and last a magic hero shopping at a village, in the order file
// torv-mkdemo writes beside the packs.
#pragma once

#include <vector>

#include "core/object/cmd.h"

inline constexpr const char DEMO_ORDERS[] = "DEMO.ORD";
constexpr int DEMO_ORDER_TICKS = 4200;

std::vector<Cmd> Demo_Orders();
