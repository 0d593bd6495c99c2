/*
 * Builds terrain tiles from map data and answers for their height range, blocked area, layer and
 * colour. Init must run first, because the tile kind and the shape lookup need its definition and
 * motion. ReadTileWord or ReadMapRecord then sets position, shape code and variant, derives the
 * slope kind from them, and stops with a fatal error when the values name no shape. The sorting,
 * blocking and drawing queries work from those fields, with the tile kind deciding which rule
 * applies.
 */
#include "world/tiles/tile.h"

#include <cstdio>

#include "core/defs/data_hooks.h"
#include "core/defs/def_classes.h"
#include "core/defs/definitions.h"
#include "core/shape/shape.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_state.h"
#include "engine/base/game_services.h"
#include "world/tiles/tile_tables.h"

namespace {

constexpr i32 TILE_WIDTH = 64;
constexpr i32 TILE_HEIGHT = 32;
constexpr i32 LEVEL_HEIGHT = 64;
constexpr i32 GROUND_LEVEL = 3;

// Shapes 58, 59 and 60 report under codes of their own; 61 and the rest share the default.
i32 Section_Fatal_Code(i32 shapeCode) {
    switch (shapeCode) {
        case 58:
            return 2053531;
        case 59:
            return 2053532;
        case 60:
            return 2053529;
        default:
            return 2053530;
    }
}

}  // namespace

TileDrawHooks Tile_Draw_Hooks;

// Tiles are made only while a map is built, never once its battle runs.
Tile::Tile() {
    if (battleRunning) Report_System_Error(476625, "inGame, Tile::Tile called\n");
}

void Tile::Init(u16 definitionId) {
    id = definitionId;
    definition = Find_Definition(definitionId);
    if (!definition) System_Error(2053541);
    char file[64];
    // The motion's file is the definition's name with .MOT added, cut to fit the buffer.
    std::snprintf(file, sizeof file, "%s.MOT", definition->GetName());
    // Without the hook the motion stays null, which is fatal just like a failed lookup.
    motion = Motion_Hooks.getMotion ? Motion_Hooks.getMotion(definitionId, file) : nullptr;
    if (!motion) System_Error(2053542);
}

i32 Tile::TileKind() const {
    return definition ? definition->GetTileKind() : 0;
}

Shape* Tile::Shape_Of() const {
    if (!Motion_Hooks.getShape || !motion) return nullptr;
    // Code and variant are stored from 0 and passed one higher, so 0 and 0 ask for 1 and 1.
    return Motion_Hooks.getShape(motion, shapeCode + 1, variant + 1, 1);
}

void Tile::Set_Slope_Kind(i32 fatalCode) {
    const i32 kind = Tile_Slope_Kind(TileKind(), shapeCode);
    // Tested before the narrowing to u8, which would turn -1 into 255.
    if (kind < 0) System_Error(fatalCode);
    slopeKind = static_cast<u8>(kind);
}

void Tile::ReadTileWord(u16 word, u8 byte, i32 column, i32 row, i32 version) {
    x = static_cast<i16>(column * TILE_WIDTH);
    y = static_cast<i16>(row * TILE_HEIGHT);
    // The byte holds the level in its low three bits and the variant in the upper five. Byte 45
    // gives level 5, so z is (5 - 3) * 64 = 128, and variant 5; level 3 is height 0.
    z = static_cast<i16>(((byte & 7) - GROUND_LEVEL) * LEVEL_HEIGHT);
    i32 code = word & 63;
    i32 v = byte >> 3;
    // The conversion can rewrite both code and variant, so it runs before they are stored and
    // before the slope kind is derived from them.
    if (version < 2 && TileKind() == TILE_KIND_ANIMATED && !Convert_Old_Shape_Code(code, &code, &v))
        System_Error(2053548);
    shapeCode = static_cast<u8>(code);
    variant = static_cast<u8>(v);
    Set_Slope_Kind(2053549);
    i32 c = 0;
    i32 r = 0;
    // Only the success counts here; the column and row are looked up again when needed.
    if (slopeKind >= 2 && !Section_Position(shapeCode, variant, &c, &r)) System_Error(2053550);
    if (!Shape_Of()) System_Error(2053551);
}

i32 Tile::ReadMapRecord(FileHandle file) {
    u8 r[5];
    // The record is column, row, level, shape code and variant, one byte each. A failed read
    // returns 0 and leaves the tile as it was.
    if (Read_File(file, r, sizeof r) != 1) return 0;
    x = static_cast<i16>(r[0] * TILE_WIDTH);
    y = static_cast<i16>(r[1] * TILE_HEIGHT);
    // The level counts up from height 0 here, unlike in the tile word: 2 gives 128.
    z = static_cast<i16>(r[2] * LEVEL_HEIGHT);
    shapeCode = r[3];
    variant = r[4];
    Set_Slope_Kind(2053552);
    i32 c = 0;
    i32 row = 0;
    if (slopeKind == 2 && !Section_Position(shapeCode, variant, &c, &row)) System_Error(2053554);
    if (!Shape_Of()) System_Error(2053555);
    return 1;
}

i32 Tile::WriteMapRecord(FileHandle file) {
    K2Object::WriteMapRecord(file);
    return 1;
}

i32 Tile::Draw(u32 clipUpperLeft, u32 clipLowerRight, u32 viewOffset) {
    Shape* shape = Shape_Of();
    if (!shape) System_Error(2053556);
    const TileDrawing drawing{shape,
                              x + Packed_X(viewOffset),
                              y + Packed_Y(viewOffset),
                              z + Tile_Draw_Offset(id, shapeCode, variant),
                              TileKind() == TILE_KIND_ANIMATED,
                              Tile_Anim_Frame,
                              GetLayerKind() != 0,
                              clipUpperLeft,
                              clipLowerRight};
    return Tile_Draw_Hooks.draw ? Tile_Draw_Hooks.draw(this, drawing) : 0;
}

u16 Tile::ID() {
    return id;
}

ObjectDef* Tile::GetDefinition() {
    return definition;
}

Motion* Tile::GetMotionTable() {
    return motion;
}

i32 Tile::GetTerrainByte() {
    // Definitions of category 0 are tile rows.
    return definition ? static_cast<const TileDef*>(definition)->TerrainValue() & 0xFF : 0;
}

i32 Tile::GetDrawZ() {
    return TileKind() == TILE_KIND_LIFTED ? z + 1 : z;
}

void Tile::Section_Offset(i32* column, i32* row) {
    if (!Section_Position(shapeCode, variant, column, row))
        System_Error(Section_Fatal_Code(shapeCode));
}

// The lower end of the tile's height range, with GetDrawZ as the upper. Only blocking tiles can
// reach down a level: at z 64 a nonzero shape sorts at 0 and shape 0 at 64. For slope kinds 2 and
// 3 the place in the section decides.
i32 Tile::GetSortZ() {
    const i32 kind = TileKind();
    if (kind == TILE_KIND_LIFTED || kind != TILE_KIND_BLOCKING) return z;
    if (slopeKind == 2 || slopeKind == 3) {
        i32 c = 0;
        i32 r = 0;
        Section_Offset(&c, &r);
        return Section_Sorts_Lower(shapeCode, c, r) ? z - LEVEL_HEIGHT : z;
    }
    return shapeCode != 0 ? z - LEVEL_HEIGHT : z;
}

i32 Tile::IsAtPoint(const i16* point) {
    // Both ends of the height range count as inside.
    if (point[2] < GetSortZ() || point[2] > GetDrawZ()) return 0;
    return point[0] >= x && point[0] <= x + TILE_WIDTH - 1 && point[1] >= y &&
           point[1] <= y + TILE_HEIGHT - 1;
}

i32 Tile::ContainsPoint(const i16* point) {
    if (point[2] < GetSortZ() || point[2] > GetDrawZ()) return 0;
    return point[0] >= x && point[0] < x + TILE_WIDTH && point[1] >= y &&
           point[1] < y + TILE_HEIGHT;
}

i32 Tile::GetOccupyRect(u32* ul, u32* lr) {
    *ul = Pack_XY(x, y);
    *lr = Pack_XY(x + TILE_WIDTH - 1, y + TILE_HEIGHT - 1);
    // The corners are filled in even when the result is 0, which means that nothing in the cell is
    // blocked.
    if (TileKind() != TILE_KIND_BLOCKING || shapeCode == 0) return 0;
    return Tile_Block_Mask(ID(), shapeCode, variant);
}

i32 Tile::GetCellRect(i32 forRegion, u32* ul, u32* lr) {
    // Only the tile's own region gets the block mask; another region gets the whole cell and 1.
    if (forRegion == region) return GetOccupyRect(ul, lr);
    *ul = Pack_XY(x, y);
    *lr = Pack_XY(x + TILE_WIDTH - 1, y + TILE_HEIGHT - 1);
    return 1;
}

i32 Tile::GetTileMinimapColour() {
    const Shape* shape = Shape_Of();
    if (!shape) return 0;
    // Packs the colour into 16 bits as 5, 6 and 5: parts 255, 128 and 0 give 63488 + 1024 + 0 =
    // 64512.
    return (shape->mapColor[0] >> 3) << 11 | (shape->mapColor[1] >> 2) << 5 |
           shape->mapColor[2] >> 3;
}

i32 Tile::GetLayerKind() {
    // Tested first, so a lifted tile with shape 58 still gives 1.
    if (TileKind() == TILE_KIND_LIFTED) return 1;
    return shapeCode >= 58 && shapeCode <= 61 ? 2 : 0;
}

u32* Tile::GetSectionOrigin(u32* out) {
    // The result is in cells, not pixels. A tile at x 320, y 96 is in cell 5, 3; if it stands at
    // column 2, row 1 of its section, the origin is 3, 2.
    i32 column = x / TILE_WIDTH;
    i32 row = y / TILE_HEIGHT;
    if (shapeCode >= 58 && shapeCode <= 61) {
        i32 c = 0;
        i32 r = 0;
        Section_Offset(&c, &r);
        column -= c;
        row -= r;
    }
    *out = Pack_XY(column, row);
    return out;
}

void Tile::MarkLayer() {
    // Lifted tiles keep the flag they already have.
    if (TileKind() == TILE_KIND_LIFTED) return;
    layerFlag = z < 0 ? 1 : z > 0 ? 2 : 0;
}
