// Terrain tiles: game objects held in one table sized by the map file, each
// standing in one terrain cell of 64 x 32 pixels and showing one shape of its
// definition's motion. The world's tile definitions and their motions are
// loaded once per world, into engine arena 1.
#pragma once

#include "core/object/k2object.h"
#include "platform/types.h"

class Tile final : public K2Object {
  public:
    Tile();
    ~Tile() override = default;

    // Takes the definition and its motion; fatal when either is missing.
    void Init(u16 definitionId);
    // A tile of a terrain cell from its map word and byte; maps before
    // version 2 store raised tiles under old shape codes.
    void ReadTileWord(u16 word, u8 byte, i32 column, i32 row, i32 version);

    i32 TileKind() const;

    i32 Draw(u32 clipUpperLeft, u32 clipLowerRight, u32 viewOffset) override;
    u16 ID() override;
    ObjectDef* GetDefinition() override;
    Motion* GetMotionTable() override;
    i32 Process() override { return 1; }
    i32 IsTile() override { return 1; }
    i32 GetTerrainByte() override;
    i32 GetSlopeKind() override { return slopeKind; }
    i32 GetLayerFlag() override { return layerFlag; }
    i32 GetDrawZ() override;
    i32 GetSortZ() override;
    i32 IsAtPoint(const i16* point) override;
    i32 ContainsPoint(const i16* point) override;
    i16 GetRegion() override { return region; }
    void SetRegion(i32 value) override { region = static_cast<i16>(value); }
    void SetLayerFlag() override { layerFlag = 1; }
    void ClearLayerFlag() override { layerFlag = 0; }
    i32 GetLayerFlag2() override { return layerFlag; }
    i32 WriteMapRecord(FileHandle file) override;
    i32 ReadMapRecord(FileHandle file) override;
    i32 GetCellRect(i32 region, u32* ul, u32* lr) override;
    i32 GetOccupyRect(u32* ul, u32* lr) override;
    i32 GetPathRect(u32* ul, u32* lr) override { return GetOccupyRect(ul, lr); }
    i32 GetShapeCode() override { return shapeCode; }
    i32 GetVariant() override { return variant; }
    i32 GetTileMinimapColour() override;
    i32 GetLayerKind() override;
    u32* GetSectionOrigin(u32* out) override;

    // The layer mark set after loading: 1 below ground, 2 above.
    void MarkLayer();

  private:
    Shape* Shape_Of() const;
    void Set_Slope_Kind(i32 fatalCode);
    // The tile's place in its section (0..4, 0..7); fatal outside it.
    void Section_Offset(i32* column, i32* row);

    ObjectDef* definition = nullptr;
    Motion* motion = nullptr;
    u8 slopeKind = 0;
    u8 shapeCode = 0;
    u8 variant = 0;
    i16 region = 0;
    u8 layerFlag = 0;
};

// What drawing a tile hands to the shape layer above: the tile's shape at
// its screen place and height, the animation frame for raised ground, and
// whether it is drawn as a layer.
struct TileDrawing {
    Shape* shape;
    i32 x;  // the tile's place plus the view offset
    i32 y;
    i32 z;         // the height plus the shape's own offset
    i32 animated;  // raised ground: see-through (alpha 70), at the animation frame
    i32 frame;
    i32 layered;
    u32 clipUpperLeft;
    u32 clipLowerRight;
};
// The shape layer's drawing of a tile; empty, nothing is drawn.
struct TileDrawHooks {
    i32 (*draw)(Tile* tile, const TileDrawing& drawing) = nullptr;
};
extern TileDrawHooks Tile_Draw_Hooks;

// The tile table: count tiles, built when a map is loaded.
extern Tile* TileTbl;
extern i32 TileTableSize;
// The ground tiles' animation frame, 0..4, one step every 6 ticks.
extern i32 Tile_Anim_Frame;

// A map holds at most this many tiles.
constexpr i32 TILE_TABLE_MAX = 65535;

// Builds count tiles and starts the animation task unless a loaded game
// brought it: 1. A count outside 0 .. TILE_TABLE_MAX is refused with 0 and
// leaves no table. Fatal when memory runs out.
i32 AllocTileTable(i32 count);
// Registers the animation job and its saved task slot (start-up; a game can
// be loaded before any map was built).
void Install_Tile_Table();
// Makes tile index a tile of the definition; fatal outside the table.
Tile* NewTile(i32 index, u16 definitionId);
void FreeTileTable();
// -1 for an object that is not in the table.
i32 TileTable_IndexOf(const K2Object* tile);
Tile* TileTable_At(i32 index);

// Loads the tile pack and tile motions of a world type (1, 2 or 4) into
// arena 1, unless that world is loaded already; another world's are freed
// first. 1.
i32 LoadWorldTiles(i32 worldType);
// The world whose tiles are loaded; 0 for none.
i32 Loaded_Tile_World();
// Forgets the loaded world and frees arena 1 (the program's end).
void Free_World_Tiles();
