// Terrain queries: ground heights, raised tiles, slope kinds and the
// minimap colour of a terrain cell.
#include "world/map/map_terrain.h"

#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"

i32 Tile_Kind(K2Object* tile) {
    ObjectDef* def = tile->GetDefinition();
    return def ? def->GetTileKind() : 0;
}

// The whole kind is compared, not one bit of it, and a tile without a definition has kind 0 and so
// is not raised.
i32 Is_Raised_Tile(K2Object* tile) {
    return Tile_Kind(tile) == TILE_KIND_RAISED;
}

i32 Terrain_Cell_Of(i32 x, i32 y, i32* column, i32* row) {
    // Refused before the division, which rounds toward zero and would put a point at -1 into
    // column 0. The outputs stay unset in this case, while a point past the far edge still writes
    // them.
    if (x < 0 || y < 0) return 0;
    *column = x / TERRAIN_CELL_WIDTH;
    *row = y / TERRAIN_CELL_HEIGHT;
    return *column < Terrain_Tiles.columns && *row < Terrain_Tiles.rows;
}

namespace {

i16 Z_Of(K2Object* o) {
    i16 p[3];
    return o->GetPosition(p)[2];
}

// The first tile of the point's cell that the test accepts; null off the map.
template <class Test>
K2Object* First_Tile(i32 x, i32 y, Test test) {
    i32 column = 0;
    i32 row = 0;
    if (!Terrain_Cell_Of(x, y, &column, &row)) return nullptr;
    // A cell's tiles lie next to each other in the tile table, so a first index and a count
    // describe them all.
    const CellTiles run = Terrain_CellTiles(column, row);
    for (i32 i = 0; i < run.count; ++i) {
        K2Object* tile = Terrain_Tile(run.first + i);
        if (tile && test(tile)) return tile;
    }
    return nullptr;
}

// Each of the three low bytes plus its increment, clamped to 0..255.
// A tile's minimap colour is RGB565; the minimap's is 0xRRGGBB.
u32 Rgb565_To_Rgb(u32 c) {
    // Each channel moves to the top of its byte and the low bits stay 0: 0xFFFF becomes 0xF8FCF8,
    // not full white.
    return ((c >> 11) & 31) << 19 | ((c >> 5) & 63) << 10 | (c & 31) << 3;
}

u32 Add_Color_Saturate(u32 colour, i32 amount) {
    u32 out = 0;
    for (i32 shift = 0; shift < 24; shift += 8) {
        // The sum is signed so that a darkening amount can go below 0 and be clamped instead of
        // wrapping: 5 with -7 gives 0, 0xF8 with 16 gives 255.
        i32 channel = static_cast<i32>((colour >> shift) & 0xFF) + amount;
        channel = channel < 0 ? 0 : (channel > 255 ? 255 : channel);
        out |= static_cast<u32>(channel) << shift;
    }
    return out;
}

}  // namespace

// A height of 0 can mean ground at 0 or no ground tile at all. A caller that must tell them apart
// passes tile, which is null in the second case.
i32 Map::GetGroundHeight(i32 x, i32 y, K2Object** tile) {
    K2Object* ground = First_Tile(x, y, [](K2Object* t) { return !Is_Raised_Tile(t); });
    if (tile) *tile = ground;
    return ground ? ground->GetDrawZ() : 0;
}

i32 Map_GroundHeight(i32 x, i32 y) {
    return CurrentMap ? CurrentMap->GetGroundHeight(x, y) : 0;
}

// Takes the first ground tile in the cell's order that is not above z, which need not be the
// highest such tile.
i32 Map_GroundHeightBelow(i32 x, i32 y, i32 z) {
    K2Object* ground =
        First_Tile(x, y, [z](K2Object* t) { return !Is_Raised_Tile(t) && t->GetDrawZ() <= z; });
    return ground ? ground->GetDrawZ() : 0;
}

// Returns the point itself when it lies on the terrain. Off the terrain the result has all bits
// set and the height is -1.
u32 Map::GroundPoint(u32 xy, i32* height) {
    i32 column = 0;
    i32 row = 0;
    if (!Terrain_Cell_Of(Packed_X(xy), Packed_Y(xy), &column, &row)) {
        if (height) *height = -1;
        return 0xFFFFFFFFu;
    }
    if (height) *height = GetGroundHeight(Packed_X(xy), Packed_Y(xy));
    return xy;
}

// A tile matches when z lies between its sort and draw heights, both included, and it has a region
// above 0. The result 0 therefore means no region.
i32 Map_GetRegionAt(i32 x, i32 y, i32 z) {
    K2Object* tile = First_Tile(x, y, [z](K2Object* t) {
        return t->GetSortZ() <= z && t->GetDrawZ() >= z && t->GetRegion() > 0;
    });
    return tile ? tile->GetRegion() : 0;
}

i32 Map::IsUnderRaisedTile(K2Object* object) {
    if (!object) Report_System_Error(12344321, "%s", "");
    i16 p[3];
    object->GetPosition(p);
    const i16 z = p[2];
    // The tile must be strictly higher than the object, so a unit standing at the raised tile's
    // own height is not under it.
    return First_Tile(p[0], p[1], [z](K2Object* t) { return Is_Raised_Tile(t) && Z_Of(t) > z; })
               ? 1
               : 0;
}

i32 Map::CellHasRaisedTile(i32 column, i32 row) {
    const CellTiles run = Terrain_CellTiles(column, row);
    for (i32 i = 0; i < run.count; ++i) {
        K2Object* tile = Terrain_Tile(run.first + i);
        if (tile && Is_Raised_Tile(tile)) return 1;
    }
    return 0;
}

// Cells off the terrain hold no tiles, so the walk is clamped to it.
i32 Map::GetSlopeKindInRect(u32 topLeft, u32 bottomRight) {
    const i32 c0 = Packed_X(topLeft) < 0 ? 0 : Packed_X(topLeft);
    const i32 r0 = Packed_Y(topLeft) < 0 ? 0 : Packed_Y(topLeft);
    // The bottom right corner is exclusive: columns 2 to 4 visit 2 and 3. Clamping to the column
    // count itself therefore still reaches the last column.
    const i32 c1 = Packed_X(bottomRight) > Terrain_Tiles.columns ? Terrain_Tiles.columns
                                                                 : Packed_X(bottomRight);
    const i32 r1 =
        Packed_Y(bottomRight) > Terrain_Tiles.rows ? Terrain_Tiles.rows : Packed_Y(bottomRight);
    for (i32 row = r0; row < r1; ++row)
        for (i32 column = c0; column < c1; ++column) {
            const CellTiles run = Terrain_CellTiles(column, row);
            for (i32 i = 0; i < run.count; ++i) {
                K2Object* tile = Terrain_Tile(run.first + i);
                const i32 kind = tile ? tile->GetLayerKind() : 0;
                // The first tile with a kind decides, row by row from the top, even if later cells
                // hold another.
                if (kind) return kind;
            }
        }
    return 0;
}

// The cell's first tile gives the colour, and its height brightens or darkens it.
u32 Map::GetMinimapColor(i32 column, i32 row) {
    const CellTiles run = Terrain_CellTiles(column, row);
    K2Object* tile = run.count ? Terrain_Tile(run.first) : nullptr;
    if (!tile) return 0;
    const i32 level = Z_Of(tile) / 64;
    static constexpr i32 kUp[4] = {0, 4, 9, 16};
    static constexpr i32 kDown[3] = {-3, -5, -7};
    // The division rounds toward zero, so heights -63 to 63 are level 0 and keep their colour.
    // Height 128 is level 2 and adds 9; -128 is level -2, index 1, and takes 5 away. Beyond level
    // 3 or -3 the last entry is used.
    const i32 amount = level >= 0 ? kUp[level > 3 ? 3 : level] : kDown[level < -3 ? 2 : -level - 1];
    return Add_Color_Saturate(Rgb565_To_Rgb(static_cast<u32>(tile->GetTileMinimapColour())),
                              amount);
}
