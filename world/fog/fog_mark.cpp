// Stamping sight templates into the grid, the recompute that fades the
// sight units have left behind, and the wake of dormant units in any team's
// sight.
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "world/events/map_events.h"
#include "world/fog/fog.h"
#include "world/fog/fog_grid.h"
#include "world/fog/fog_hooks.h"
#include "world/fog/fog_templates.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace {

// Raises and fades the sight values of the local grid, and wakes dormant units by a separate path.
// Fog_MarkSight stamps a template with its side effects, first-sight events and structure memory;
// Fog_Recompute lowers everything in sight to explored and stamps units, constructions and markers
// back without them. Both kinds of stamp keep the higher value, so overlapping ones give the same
// sight in any order. Fog_WakeInSight shares the clipping but takes the size from the map and
// leaves the grid untouched.
constexpr i32 EVENT_FIRST_SIGHT = 11;
constexpr i32 TEAM_SLOTS_WITH_SIGHT = 8;
constexpr i32 MARKER_TEMPLATE = 5;

// The template's cells clipped to the grid: grid cells x0..x1, y0..y1 take
// template cell (x - dx, y - dy).
struct Stamp {
    const FogTemplate* t;
    i32 x0, y0, x1, y1;
    i32 dx, dy;
};

// Clipped to fog cells 0..w, 0..h.
Stamp Clip_Template(u32 xy, i32 index, i32 w, i32 h) {
    if (index < 0 || index >= FOG_TEMPLATES)
        Report_System_Error(2053097, "Fog: sight index %d out of range\n", index);
    const FogTemplate* t = &Fog_Templates[index];
    const i32 cx = Packed_X(xy) / FOG_CELL;
    const i32 cy = Packed_Y(xy) / FOG_CELL;
    Stamp s{t, cx - t->width / 2, cy - t->height / 2, cx + t->width / 2, cy + t->height / 2, 0, 0};
    // Kept before clipping, so that grid and template cells still match: a width of 5 at cell 1
    // gives x -1..3, x0 is clipped to 0 but dx stays -1, and grid cell 0 takes template column 1.
    s.dx = s.x0;
    s.dy = s.y0;
    if (s.x0 < 0) s.x0 = 0;
    if (s.y0 < 0) s.y0 = 0;
    if (s.x1 > w) s.x1 = w;
    if (s.y1 > h) s.y1 = h;
    // A template wholly off the grid leaves x0 above x1, or y0 above y1, and the stamping loops do
    // not run.
    return s;
}

Stamp Clip_Template(u32 xy, i32 index) {
    return Clip_Template(xy, index, Fog_Grid->w, Fog_Grid->h);
}

u8 Template_Value(const Stamp& s, i32 x, i32 y) {
    return s.t->values[(x - s.dx) + (y - s.dy) * s.t->width];
}

void First_Sight(i32 cx, i32 cy) {
    // The fog is the local player's view and differs between machines, so a network game posts
    // nothing from it.
    if (Is_Network_Game()) return;
    // The column and row fields carry the cell's upper left corner in pixels here. The event lives
    // on the stack and is gone once the post returns.
    const GmEvent e{EVENT_FIRST_SIGHT, Local_Team(), 0, 0, cx * FOG_CELL, cy * FOG_CELL, 0};
    PostGmEvent(&e);
}

void Remember_Structure(i32 cx, i32 cy) {
    if (!CurrentMap) return;
    FogStructureMemo memo;
    CurrentMap->RememberFogStructure(cx, cy, &memo);
    FogCell& cell = Fog_Grid->At(cx, cy);
    // Nothing stands there now: a structure lost in the fog is forgotten when Fog_MarkSight raises
    // its cell to core again.
    if (!memo.structure) {
        cell.structure = 0;
        cell.quadrant = 0;
        return;
    }
    cell.structure =
        static_cast<u16>((memo.structure->ID() & 0xFFF) | (memo.structure->GetTeam() & 0xF) << 12);
    cell.quadrant = static_cast<u8>(memo.quadrant);
}

// The recompute's stamp: the maximum of the cell and the template.
void Stamp_Quietly(u32 xy, i32 index) {
    const Stamp s = Clip_Template(xy, index);
    for (i32 y = s.y0; y <= s.y1; ++y) {
        FogCell* row = &Fog_Grid->At(0, y);
        for (i32 x = s.x0; x <= s.x1; ++x) {
            const u8 v = Template_Value(s, x, y);
            if (v > row[x].sight) row[x].sight = v;
        }
    }
}

u32 Position_Of(K2Object* object) {
    i16 p[3] = {0, 0, 0};
    object->GetPosition(p);
    return Pack_XY(p[0], p[1]);
}

void Stamp_Unit(K2Object* unit) {
    // Dormant and loaded units add nothing, even when they give sight.
    if (!unit->GivesSight() || unit->IsDormant() || unit->IsLoaded()) return;
    Stamp_Quietly(Position_Of(unit), unit->GetSightRadiusIndex());
}

// Finished structures leave the construction list; the others still see.
void Stamp_Constructions() {
    K2Object** list = Fog_Hooks.constructionList;
    if (!list) return;
    for (i32 k = 0; k < FOG_CONSTRUCTION_SLOTS; ++k) {
        K2Object* structure = list[k];
        if (!structure) continue;
        if (structure->GetLifeState() == 1) {
            if (Fog_Hooks.removeFromConstructionList)
                Fog_Hooks.removeFromConstructionList(structure);
        } else if (structure->GivesSight()) {
            Stamp_Quietly(Position_Of(structure), structure->GetSightRadiusIndex());
        }
    }
}

// Object-grid cell (ox, oy) holds fog cells 2ox..2ox + 1, 2oy..2oy + 1.
bool Core_Covers_Object_Cell(const Stamp& s, i32 ox, i32 oy) {
    // The bounds come before Template_Value because an object cell may reach past the stamp: with
    // x1 = 8, object column 4 also holds fog column 9.
    for (i32 y = 2 * oy; y <= 2 * oy + 1; ++y)
        for (i32 x = 2 * ox; x <= 2 * ox + 1; ++x)
            if (x >= s.x0 && x <= s.x1 && y >= s.y0 && y <= s.y1 &&
                Template_Value(s, x, y) == FOG_CORE)
                return true;
    return false;
}

}  // namespace

i32 Fog_MarkSight(u32 xy, i32 index) {
    if (!Fog_Grid) return 1;
    const Stamp s = Clip_Template(xy, index);
    for (i32 y = s.y0; y <= s.y1; ++y) {
        for (i32 x = s.x0; x <= s.x1; ++x) {
            const u8 v = Template_Value(s, x, y);
            FogCell& cell = Fog_Grid->At(x, y);
            // Cells already this well seen are skipped, so the memory is renewed on the rise to
            // core; FogGrid::OnUnitEvent handles structures created or destroyed while a cell is
            // core.
            if (v <= cell.sight) continue;
            if (cell.sight == FOG_NEVER_SEEN) First_Sight(x, y);
            cell.sight = v;
            if (v == FOG_CORE) Remember_Structure(x, y);
        }
    }
    return 1;
}

void Fog_WakeInSight(K2Object* unit, u32 xy, i32 index) {
    if (!CurrentMap || !unit || !OwnTeam_CanSeeUnit(unit)) return;
    // The fog grid's size, from the map: the grid itself is the local view.
    const Stamp s =
        Clip_Template(xy, index, CurrentMap->terrainColumns * 2, CurrentMap->terrainRows);
    // Two fog cells make one object cell: x 5..9 gives columns 2..4. A stamp ending at -1 still
    // yields column 0 here, and Core_Covers_Object_Cell turns it down.
    for (i32 oy = s.y0 / 2; oy <= s.y1 / 2; ++oy)
        for (i32 ox = s.x0 / 2; ox <= s.x1 / 2; ++ox)
            if (Core_Covers_Object_Cell(s, ox, oy)) CurrentMap->WakeDormantUnits(ox, oy);
}

void Fog_Recompute() {
    if (!Fog_Grid) return;
    // Cells never seen stay 0, while rim and core both drop to 1. The remembered structures are
    // left alone.
    for (i32 k = 0; k < Fog_Grid->CellCount(); ++k)
        if (Fog_Grid->cells[k].sight > FOG_EXPLORED) Fog_Grid->cells[k].sight = FOG_EXPLORED;
    GameInfoManager* gim = GetGameInfoManager();
    const i32 teams = gim ? gim->teamCount : 0;
    for (i32 team = 0; team < TEAM_SLOTS_WITH_SIGHT && team < teams; ++team) {
        if (Fog_Hooks.forEachTeamUnit) Fog_Hooks.forEachTeamUnit(team, Stamp_Unit);
        Stamp_Constructions();
    }
    if (Fog_Hooks.forEachMarker)
        Fog_Hooks.forEachMarker(
            [](K2Object* marker) { Stamp_Quietly(Position_Of(marker), MARKER_TEMPLATE); });
}
