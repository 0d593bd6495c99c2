// The minimap: the whole map in a 128 x 128 box of the battle panel, with
// terrain, the units the local player may see, the fog, a white frame for
// the part of the map in the battle view and short blinking indicators where
// the local team's units are created, lost or hit. Clicks and drags on it
// scroll the view; a right click orders at that map point. One exists per
// battle, built with the map and saved with its block. It is this machine's
// interface: saved with the game, never part of the shared state.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
class Shape;
struct GmEvent;
struct Task;
struct UserCmd;

constexpr i32 MINIMAP_BOX = 128;
constexpr i32 MINIMAP_INDICATORS = 5;
constexpr i32 MINIMAP_UPDATE_TICKS = 30;
constexpr i32 MINIMAP_INDICATOR_TICKS = 2;
// The indicator task (every 2 ticks, its first run also paints the image)
// and the one-shot pending scroll.
constexpr i32 JOB_MINIMAP_INDICATORS = 9008;
constexpr i32 JOB_MINIMAP_SCROLL = 9005;
inline constexpr const char MINIMAP_INDICATOR_SHAPE[] = "xindi000";

struct MiniMapIndicator {
    Shape* shape = nullptr;
    i32 frame = 0;
    i32 endTick = 0;  // 0: free
    u32 position = 0;
    u32 boxUL = 0;
    u32 boxLR = 0;
    u32 colour = 0;  // 0xBBGGRR
};

class MiniMap {
  public:
    MiniMap(i32 columns, i32 rows);
    ~MiniMap();
    MiniMap(const MiniMap&) = delete;
    MiniMap& operator=(const MiniMap&) = delete;

    void Free();
    void BuildTerrain();
    void Update();
    void UpdateNormal();
    void UpdateHalf();
    u16 UnitColor(K2Object* object) const;
    void UpdateViewFrame();
    void Draw(i16 x0, i16 y0, i16 x1, i16 y1);
    void ProcessInput(const UserCmd* cmd);
    void ProcessGmEvent(const GmEvent* event);
    void ProcessIndicators();
    i32 SL(SaveLoadManager* s);

    // The image's origin on the screen from the box and the offsets.
    void Layout();
    // Screen point of the image -> map pixel point, and back (packed).
    u32 ToMapPoint(i32 sx, i32 sy) const;
    u32 ToMiniPoint(i32 mx, i32 my) const;
    // Moves the battle view so that the frame centres on the screen point,
    // as far as the map allows.
    void ScrollTo(i32 sx, i32 sy);
    void RunPendingScroll();

    u16* image = nullptr;
    u16* terrain = nullptr;
    void* texture = nullptr;
    MiniMapIndicator indicators[MINIMAP_INDICATORS];
    u32 corners[2] = {0, 0};
    i32 width = 0;
    i32 height = 0;
    i32 textureWidth = 0;
    i32 textureHeight = 0;
    i16 textureOffset[2] = {0, 0};
    u8 halfScale = 0;
    i16 frameLeft = 0;
    i16 frameTop = 0;
    i16 frameRight = 0;
    i16 frameBottom = 0;
    i32 frameWidth = 0;
    i32 frameHeight = 0;
    i32 offsetX = 0;
    i32 offsetY = 0;
    u8 captured = 0;
    u8 scrollPending = 0;
    u32 pendingPoint = 0;

  private:
    void Paint_Units(i32 cellSize);
    void Paint_Fog(i32 fogStep);
    // Terrain with every channel halved, made with the terrain: the fogged
    // ground of every update.
    u16* dimTerrain = nullptr;
};

// The box corners, the image's screen corners, the indicator shapes, the
// battle's minimap, and the saved word whose upper half is the colour of
// unexplored pixels.
extern i16 MiniMap_BoxLeft, MiniMap_BoxTop, MiniMap_BoxRight, MiniMap_BoxBottom;
extern i16 MiniMap_OriginX, MiniMap_OriginY, MiniMap_EndX, MiniMap_EndY;
extern Shape* MiniMap_IndicatorShapes[2];
extern MiniMap* gMiniMap;
extern u32 MiniMap_UnexploredWord;

// Builds the battle's minimap for the map's terrain size; a new battle (not
// loading) also starts its indicator task.
void MiniMap_Create(i32 columns, i32 rows, i32 loading);
void MiniMap_Delete();
i32 MiniMap_LoadIndicator();
void MiniMap_FreeIndicator();
i32 MiniMap_ReleaseMouse();
void MiniMap_SetLayout();
// The same for a video mode (the layout of a mode being set).
void MiniMap_SetLayoutFor(i32 mode);
// Whether a rectangle of cells (packed corners) overlaps the map's cells.
i32 IsRectOnMap(u32 ul, u32 lr);
// Adds to each byte of a colour, each clamped at 255.
u32 AddColorSaturate(u32 colour, i32 db, i32 dg, i32 dr);
// Whether a screen point is the minimap's (inside the box, or anywhere while
// it holds the mouse).
i32 MiniMap_Contains(i32 x, i32 y);

i32 MiniMap_IndicatorJob(Task* task);
i32 MiniMap_ScrollJob(Task* task);
// Puts the two jobs under their ids and fills the hooks of the libraries
// below; the teams' hooks are filled by the caller above them.
void Install_MiniMap_Control();
