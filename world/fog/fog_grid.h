// The local player's fog of war: a grid of 32 x 32 pixel fog cells, each
// never seen, explored or in sight, remembering the last structure seen in
// it. Units sharing their sight stamp round templates into it as they move;
// a recompute task every 768 ticks fades what they left behind.
#pragma once

#include "platform/types.h"

struct GmEvent;

constexpr i32 FOG_CELL = 32;
constexpr i32 FOG_TEMPLATES = 12;
constexpr i32 FOG_RECOMPUTE_TICKS = 768;
constexpr i32 FOG_FULL_CELL_SIGHT = 12;  // four cells in core sight
constexpr i32 FOG_FULL_CELL_SUM = 18;    // six cells in core sight

enum FogSight : u8 { FOG_NEVER_SEEN = 0, FOG_EXPLORED = 1, FOG_RIM = 2, FOG_CORE = 3 };

// Saved raw with the game, four bytes a cell.
#pragma pack(push, 1)
struct FogCell {
    u8 sight;
    u16 structure;  // definition id in bits 0..11, owner team in bits 12..15
    u8 quadrant;    // bit 0: right half of the cell, bit 1: lower half
};
#pragma pack(pop)
static_assert(sizeof(FogCell) == 4);

class FogGrid {
  public:
    // The cell at (cx, cy); callers keep inside 0..w, 0..h.
    FogCell& At(i32 cx, i32 cy) { return cells[cx + cy * (w + 1)]; }
    i32 CellCount() const { return (w + 1) * (h + 1); }

    // Kind 2 remembers a structure created in core sight, kind 3 forgets one
    // destroyed there; every other kind does nothing.
    void OnUnitEvent(const GmEvent* event);
    // The colour of the first remembered structure among the cell (mode 1:
    // and its right, lower and lower-right neighbours), or 0; *cell gets the
    // packed cell it was found in, or the last one looked at.
    i32 FindRememberedStructure(i32 cx, i32 cy, i32 mode, u32* cell);

    FogCell* cells = nullptr;
    i32 w = 0;  // the map's terrain columns x 2
    i32 h = 0;  // the map's terrain rows
};

// The battle's fog; null while there is no map.
extern FogGrid* Fog_Grid;
// While set, every sight query but Fog_GetPointSight answers visible and no
// fog is drawn. Cleared for every new battle.
extern i32 FogRevealFlag;
