// The demo's tile pack for world type 1, "mapmir00": the motions of tile
// definitions 0..10 and the shapes and sprite sets they name. Every
// definition has the same shape codes (a motion's action is the shape code
// plus one, its minors the variants); only the ground differs, by the
// definition's terrain kind (its id modulo 4).
#pragma once

#include <string>
#include <utility>
#include <vector>

inline constexpr const char DEMO_TILE_PACK[] = "mapmir00.pak";

constexpr int DEMO_TILE_WIDTH = 64;
constexpr int DEMO_TILE_HEIGHT = 32;
// Flat ground, one variant.
constexpr int DEMO_TILE_GROUND = 0;
// A boulder on stony ground, one variant; its path cells are blocked in
// definitions of tile kind 1 (definition 10).
constexpr int DEMO_TILE_ROCK = 5;
// A cell of raised ground with its cliff face below it, one variant: a
// picture three cells tall whose top cell is the ground.
constexpr int DEMO_TILE_RAISED = 6;
constexpr int DEMO_TILE_RAISED_HEIGHT = 96;
// A slope section five cells wide and eight rows tall, variants 0..24.
constexpr int DEMO_TILE_SLOPE = 60;
constexpr int DEMO_TILE_SLOPE_VARIANTS = 25;

// The cell of each variant of the slope section: row, column.
struct DemoSlopeCell {
    int row, column;
};
DemoSlopeCell Demo_Slope_Cell(int variant);

// The shape name of a definition's shape code and variant.
std::string Demo_Tile_Shape(int definition, int shapeCode, int variant);

// The files of the pack (name, bytes).
std::vector<std::pair<std::string, std::string>> Demo_Tile_Pack_Files();
