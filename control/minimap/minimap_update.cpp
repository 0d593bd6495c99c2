// The minimap's image, every 30 ticks: the terrain, then every shown unit,
// then the fog over both.
#include <cstring>

#include "control/minimap/minimap.h"
#include "control/minimap/minimap_pixels.h"
#include "control/repaint/refresh_regions.h"
#include "core/object/k2object.h"
#include "core/shell/game_players.h"
#include "engine/base/game_services.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/fog/fog_hooks.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 RESOURCE_SITE_FIRST = 1556;
constexpr i32 RESOURCE_SITE_LAST = 1560;
constexpr u32 RESOURCE_GREEN = 0x00C800;  // (0, 200, 0)
constexpr i32 LOCAL_UNIT_LIGHT = 25;
constexpr i32 LOCAL_STRUCTURE_LIGHT = 20;
constexpr i32 OTHER_UNIT_LIGHT = 15;
constexpr i32 OTHER_STRUCTURE_LIGHT = 10;

// The walk of one team's list reaches its units through a plain function:
// the map it paints, the cell size and the colours found so far ride here.
MiniMap* Painting = nullptr;
i32 Painting_Cell = 32;
i32 Painting_Team = 0;
// A team's colour for units (0) and structures (1), found once an update.
u16 Painted_Colour[MAX_TEAMS][2];
bool Painted_Known[MAX_TEAMS][2];

bool Resource_Site(K2Object* o) {
    const i32 id = o->ID();
    return o->IsOreSite() || (id >= RESOURCE_SITE_FIRST && id <= RESOURCE_SITE_LAST);
}

u16 Colour_Of(MiniMap& m, K2Object* o) {
    const i32 team = o->GetTeam();
    if (Resource_Site(o) || team < 0 || team >= MAX_TEAMS) return m.UnitColor(o);
    const i32 kind = o->IsStructure() ? 1 : 0;
    if (!Painted_Known[team][kind]) {
        Painted_Colour[team][kind] = m.UnitColor(o);
        Painted_Known[team][kind] = true;
    }
    return Painted_Colour[team][kind];
}

bool Shown(K2Object* o) {
    if (o->IsLoaded()) return false;
    return !o->IsCloaked() || Team_IsAllied(Local_Team(), o->GetTeam());
}

void Paint_Unit(K2Object* o) {
    MiniMap& m = *Painting;
    if (o->GetLifeState() == LIFE_DEAD)
        Report_System_Error(27171, "Error, how come 096785876578, %d, %d\n", Painting_Team,
                            o->InstanceIndex());
    if (!Shown(o)) return;
    const u16 colour = Colour_Of(m, o);
    i16 pos[3] = {0, 0, 0};
    o->GetPosition(pos);
    const i32 px = pos[0] / Painting_Cell;
    const i32 py = pos[1] / Painting_Cell;
    for (i32 y = py; y < py + 2; ++y)
        for (i32 x = px; x < px + 2; ++x)
            if (x >= 0 && y >= 0 && x < m.width && y < m.height) m.image[y * m.width + x] = colour;
}

void Put(MiniMap& m, i32 x, i32 y, u16 colour) {
    if (x >= 0 && y >= 0) m.image[y * m.width + x] = colour;
}

}  // namespace

void MiniMap::Update() {
    switch (halfScale) {
        case 0:
            UpdateNormal();
            break;
        case 1:
            UpdateHalf();
            break;
        default:
            Report_System_Error(2053169, "MiniMap::Update: scale %d\n", halfScale);
    }
}

void MiniMap::UpdateNormal() {
    std::memcpy(image, terrain, static_cast<std::size_t>(width * height) * sizeof(u16));
    Paint_Units(32);
    Paint_Fog(1);
    AddRefreshRect(Pack_XY(MiniMap_OriginX, MiniMap_OriginY), Pack_XY(MiniMap_EndX, MiniMap_EndY));
}

void MiniMap::UpdateHalf() {
    std::memcpy(image, terrain, static_cast<std::size_t>(width * height) * sizeof(u16));
    Paint_Units(64);
    Paint_Fog(2);
    AddRefreshRect(Pack_XY(MiniMap_OriginX, MiniMap_OriginY), Pack_XY(MiniMap_EndX, MiniMap_EndY));
}

void MiniMap::Paint_Units(i32 cellSize) {
    if (!Fog_Hooks.forEachTeamUnit) return;
    Painting = this;
    Painting_Cell = cellSize;
    for (auto& known : Painted_Known) known[0] = known[1] = false;
    for (i32 t = 0; t < MAX_TEAMS; ++t) {
        Painting_Team = t;
        Fog_Hooks.forEachTeamUnit(t, Paint_Unit);
    }
    Painting = nullptr;
}

// Full sight keeps the pixel; never seen is the unexplored colour; between,
// a remembered structure darkens its pixel and the three before it, and
// anything else shows the ground dimmed.
void MiniMap::Paint_Fog(i32 fogStep) {
    const u16 unexplored = static_cast<u16>(MiniMap_UnexploredWord >> 16);
    const i32 mode = fogStep == 1 ? 0 : 1;
    // The grid read row by row where it covers the image, as
    // Fog_GetCellSight sums it; any other grid goes through the checked query.
    const FogGrid* grid = Fog_Grid;
    const bool direct = grid && !FogRevealFlag && (width - 1) * fogStep < grid->w &&
                        (height - 1) * fogStep < grid->h;
    const i32 stride = grid ? grid->w + 1 : 0;
    for (i32 py = 0; py < height; ++py) {
        const FogCell* row = direct ? grid->cells + py * fogStep * stride : nullptr;
        for (i32 px = 0; px < width; ++px) {
            i32 sight = 0;
            // Whether a structure may be remembered here: the search only
            // where one of its cells holds one.
            bool memo = true;
            if (direct) {
                const FogCell* c = row + px * fogStep;
                sight = c[0].sight + c[1].sight + c[stride].sight + c[stride + 1].sight;
                memo = c[0].structure || (mode == 1 && (c[1].structure || c[stride].structure ||
                                                        c[stride + 1].structure));
            } else {
                sight = Fog_GetCellSight(Pack_XY(px * fogStep, py * fogStep));
            }
            if (sight >= FOG_FULL_CELL_SIGHT) continue;
            u16* pixel = &image[py * width + px];
            if (sight == 0) {
                *pixel = unexplored;
                continue;
            }
            u32 cell = 0;
            const i32 found = memo && Fog_Grid ? Fog_Grid->FindRememberedStructure(
                                                     px * fogStep, py * fogStep, mode, &cell)
                                               : 0;
            if (!found) {
                *pixel = dimTerrain[py * width + px];
                continue;
            }
            const u16 dim = MiniMap_Pixel_Bgr(MiniMap_Halve_Rgb(static_cast<u32>(found)));
            *pixel = dim;
            Put(*this, px - 1, py, dim);
            Put(*this, px, py - 1, dim);
            Put(*this, px - 1, py - 1, dim);
        }
    }
}

u16 MiniMap::UnitColor(K2Object* o) const {
    const i32 id = o->ID();
    if (Resource_Site(o)) return MiniMap_Pixel_Bgr(RESOURCE_GREEN);
    const i32 team = o->GetTeam();
    if (team < 0 || team >= MAX_TEAMS)
        Report_System_Error(7124, "INVALID TEAM ID[%d] in Breath::Process[%d][%d]\n", team, id,
                            o->InstanceIndex());
    const bool local = team == Local_Team();
    const bool structure = o->IsStructure() != 0;
    const i32 light = local ? (structure ? LOCAL_STRUCTURE_LIGHT : LOCAL_UNIT_LIGHT)
                            : (structure ? OTHER_STRUCTURE_LIGHT : OTHER_UNIT_LIGHT);
    const u32 colour = Fog_Hooks.teamColour ? static_cast<u32>(Fog_Hooks.teamColour(team)) : 0;
    return MiniMap_Pixel_Bgr(AddColorSaturate(colour, light, light, light));
}
