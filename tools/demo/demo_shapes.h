// The demo's shape files: one HINFO shape for every shape name its motions
// give, each naming a sprite set drawn from the demo's art.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/formats/shp_writer.h"

// The HINFO file of a whole set of width x height pixels and `frames`
// frames, with its origin (the point placed on the object's position) at
// (originX, originY) and its box the whole image: 32-pixel texture tiles
// over the image and one square single tile.
ShpFile Demo_Shape_Of(const std::string& set, int width, int height, int frames, int originX,
                      int originY, std::array<std::uint8_t, 3> mapColor = {0, 0, 0});

// The units' shapes, their sets and the palette of the paletted one, for
// res.pak beside the motions.
std::vector<std::pair<std::string, std::string>> Demo_Unit_Shape_Files();
