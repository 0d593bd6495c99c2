// The marker that flashes on the ground where the player gives an order:
// image effect 14070, drawn by the demo's glow ring.
#pragma once

#include <cstdint>
#include <string>

constexpr std::int32_t DEMO_TARGET_MARKER = 14070;

// Its row of the effects' definitions.
std::string Demo_Target_Marker_Row();
