// One record of torv-sim's orders file, the game's own order record,
// little-endian, field by field: delivery kind (u8), execute tick (i32),
// order code (i32), issuing team (u8), the unit's instance index (i32),
// three parameters (i32) and the point x, y, z (i16). The orders file and
// the key script's order steps both hold it.
#pragma once

#include <string>

#include "core/object/cmd.h"
#include "platform/types.h"

constexpr u32 SIM_ORDER_SIZE = 32;

// The record at b (SIM_ORDER_SIZE bytes).
Cmd Read_Sim_Order(const u8* b);
// What is wrong with the order, empty when nothing is; `before` is the
// order that comes before it (null for the first): the ticks never go
// down.
std::string Sim_Order_Fault(const Cmd& c, const Cmd* before);
