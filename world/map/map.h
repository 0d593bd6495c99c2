// The battle's map: the terrain of tiles (cells of 64 x 32 pixels, see
// terrain_tiles.h) and the object grid (cells of 64 x 64 pixels, one
// MapNode each), the battle view, and the queries on both.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"
#include "world/map/map_node.h"

class K2Object;
class SaveLoadManager;
struct GmEvent;
struct MapPos;

constexpr i32 MAP_NAME_SIZE = 257;
constexpr i32 MAP_SELECT_MAX = 32;
constexpr i32 MAP_REGION_LIST = 65536;
constexpr i32 IMPACT_LIST_MAX = 255;
constexpr u8 MAP_SL_CHECK = 53;
constexpr u8 NODE_SL_CHECK = 'H';

// What the fog grid remembers of a fog cell: the structure seen there and
// its quadrant in the cell.
struct FogStructureMemo {
    K2Object* structure = nullptr;
    i32 quadrant = 0;
};

class Map {
  public:
    Map();
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // The object grid for a terrain of columns x rows cells (object rows =
    // rows x 32 / 64); 0 when the sizes are not positive or memory is out.
    i32 AllocGrid(i32 terrainColumns, i32 terrainRows);
    void FreeGrid();
    MapNode* Cell(i32 column, i32 row);

    // Grid maintenance.
    void InsertObject(i32 column, i32 row, K2Object* object, i32 unused);
    void RemoveObject(i32 column, i32 row, K2Object* object);

    // Terrain queries (pixels).
    i32 GetGroundHeight(i32 x, i32 y, K2Object** tile = nullptr);
    u32 GroundPoint(u32 xy, i32* height);
    i32 IsUnderRaisedTile(K2Object* object);
    i32 CellHasRaisedTile(i32 column, i32 row);
    i32 GetSlopeKindInRect(u32 topLeft, u32 bottomRight);
    // 0xRRGGBB: the colour of the cell's first tile, lighter or darker by its
    // height; 0 for a cell without tiles.
    u32 GetMinimapColor(i32 column, i32 row);
    void ComputeRegions();
    void InsertTileBlocks();
    // Blocked for region numbering: a non-raised tile and an occupied path cell.
    i32 IsCellBlocked(i32 column, i32 row);

    // Object queries (map pixels).
    K2Object* FindObjectAtPoint(i32 x, i32 y, i32 any);
    K2Object* PickObjectAt(i32 x, i32 y);
    K2Object* FindObjectOfTypeAt(i32 x, i32 y, i32 id);
    K2Object* FindDamagedObjectAt(i32 x, i32 y, i32 any);
    i32 CountAlliedUnitsNear(K2Object* object, i32 w, i32 h, i32 team);
    void CollectSelectable(u32 screenTopLeft, u32 screenBottomRight);
    i32 FindEnemyUnitNear(i32 team, u32 centre, i32 r, K2Object** out);
    i32 FindEnemyUnitInRect(i32 team, u32 topLeft, u32 bottomRight, K2Object** out);
    i32 CollectUnitsInRect(u32 topLeft, u32 bottomRight, K2Object** array, i32 n, i32* count);
    // Up to max units within the radius of the point: mode 0 those of teams
    // not allied with the team, mode 1 those of allied teams; the count.
    i32 CollectUnitsInRadius(i32 team, i32 max, u32 centre, i32 radius, K2Object** out, i32* count,
                             i32 mode);
    i32 FootprintNearKiOre(i32 id, u32 position);
    i32 IsNearKiOreSite(u32 centre, i32 r);
    void RememberFogStructure(i32 c, i32 r, FogStructureMemo* out);
    // Wakes every dormant unit of an object-grid cell, from the last node to
    // the first; the number woken (0 off the grid).
    i32 WakeDormantUnits(i32 column, i32 row);

    // A bullet's arrival: the units it reaches take its hit, the shooter is
    // credited with kills and bounties, the killed get their death effects.
    // The total damage dealt.
    i32 Impact(K2Object* bullet);
    // The same, listing in list (room for IMPACT_LIST_MAX) the units whose
    // hit reported one; count receives how many were listed.
    i32 ImpactAndCollect(K2Object* bullet, K2Object** list, i32* count);
    // The number of units around the bullet that a bounce may pick; index
    // receives the instance index of one drawn at random.
    i32 CollectHitUnits(K2Object* bullet, K2Object* excluded, i32* index, i32 radius);
    // Placement tests: 1 when the footprint fits at the position.
    i32 CanPlace(i32 id, MapPos* position, K2Object* exception);
    i32 TestObjectPosition(K2Object* object, MapPos* position, i32 strict, K2Object* exception);
    // self, the unit whose room is tested, never stands in its own way.
    i32 TestArea(u32 topLeft, u32 bottomRight, MapPos* position, i32 zLevel, i32 strict,
                 i32 usePathMap, K2Object* exception, K2Object* self = nullptr);
    i32 TestFootprint(i32 kind, i32 flags, u32 offset, u32 size, MapPos* position,
                      K2Object* exception);
    i32 IsAreaFree(u32 topLeft, u32 bottomRight, MapPos* position, i32 z);

    // Map events over a rectangle of object cells: the slot, or -1.
    i32 RegisterEvent(GmEvent* event, u32 topLeftCell, u32 bottomRightCell);
    i32 UnregisterEvent(i32 slot);

    // The battle view: drawing a rectangle of the screen (1), moving the
    // view (1 when it moved), and scrolling at the screen edge or by keys.
    i32 DrawView(u32 screenTopLeft, u32 screenBottomRight);
    i32 SetViewPixel(u32 topLeft, u32 bottomRight);
    i32 SetViewCell(u32 topLeftCell, u32 bottomRightCell);
    i32 ScrollBy(i32 dx, i32 dy);
    i32 CheckScrollStart();
    i32 ProcessScroll();
    i32 ScrollByEdge();
    i32 ScrollByKeys();
    // The view's size after a change of screen mode.
    void ResetView();
    void ResetRefreshRect();

    // Saved games.
    i32 SL(SaveLoadManager* s);

    // Reading the map file into this map (the map file's own code).
    i32 Load(const char* name);
    i32 LoadTiles(FileHandle file);
    void IndexTile(K2Object* tile, i32 index);

    MapNode** columns = nullptr;
    void* reserved = nullptr;
    i32 objectColumns = 0;
    i32 objectRows = 0;
    i32 terrainColumns = 0;
    i32 terrainRows = 0;
    i16 refreshLeft = 32767;
    i16 refreshTop = 32767;
    i16 refreshRight = -32768;
    i16 refreshBottom = -32768;
    u32 scrolling = 0;
    u16 viewLeft = 0;
    u16 viewTop = 0;
    i16 viewRight = 0;
    i16 viewBottom = 0;
    i32 viewTopLeftCell = 0;
    u32 viewBottomRightCell = 0;
    u32 viewSizeCells = 0;
    i32 reservedWords[2] = {0, 0};
    i16 drawOffsetX = 0;
    i16 drawOffsetY = 0;
    char name[MAP_NAME_SIZE] = {};
    // The map point under the mouse (packed); x is MOUSE_OFF_MAP while the
    // mouse is not over the map.
    u32 mouseMapPosition = 0x8000;

  private:
    // The drawing lists of one redraw rectangle in map pixels.
    void ListTerrain(i32 left, i32 top, i32 right, i32 bottom);
    void ListObjects(i32 left, i32 top, i32 right, i32 bottom, bool partial);
    void ListCharged(i32 left, i32 top, i32 right, i32 bottom);
    // The 3 x 3 point queries share one walk (columns outer, rows inner,
    // the point's own cell first, nodes last to first).
    template <class Test>
    K2Object* Find_Near(i32 x, i32 y, Test test);
};

// The map of the battle; null while there is none.
extern Map* CurrentMap;

// Unit kinds whose body is drawn at their position: shots aim there, at any
// other unit 30 pixels higher.
bool Is_Low_Unit(i32 id);

i32 Map_GroundHeight(i32 x, i32 y);
i32 Map_GroundHeightBelow(i32 x, i32 y, i32 z);
i32 Map_GetRegionAt(i32 x, i32 y, i32 z);
i32 Map_HasStandingUnitNear(K2Object* object, i32 x, i32 y);

// View accessors of the current map.
u32* Map_GetViewOrigin(u32* out);
u32* Map_CopyViewOffset(u32* out);
void Map_CenterViewOn(u32 position);
void Map_ScrollTo(u32 topLeft);
i32 Map_InvalidateView();
void Map_OnScreenResize();

// Scrolling: the scroll speed 0..255 (the options' setting), the largest
// step in pixels and the acceleration factor it gives, the scheduler job
// that steps a scroll, and the edge cursor under the mouse.
i32 Map_GetScrollSpeed();
i32 Map_SetScrollSpeed(i32 speed);
i32 Map_ScrollTask(struct Task* task);
i32 Map_EdgeScrollCursor();

// Points the object model's grid hooks at the current map (none: no cells).
void Map_AttachObjectGrid();

// Save block 1000: the map's state, its event table, minimap and fog.
i32 SLGameMap(SaveLoadManager* s);
