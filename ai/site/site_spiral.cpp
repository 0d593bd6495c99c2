// The square spiral around a start point that keeps the nearest valid point
// and looks ten rings past its first find.
#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "ai/team/team_search.h"
#include "world/map/map.h"

namespace {

// With steps of 16 pixels, 100 rings reach 1600 pixels from the start along each axis.
constexpr i32 SPIRAL_RINGS = 100;
constexpr i32 SPIRAL_RINGS_AFTER_FIND = 10;
constexpr i32 ORE_KEEP_OFF = 128;

struct Spiral {
    i32 id;
    K2Object* builder;
    bool awayFromOre;
    SiteLists lists;

    // The placement tests the start point also takes.
    bool Fits(MapPos* at) {
        if (!CurrentMap->CanPlace(id, at, builder)) return false;
        if (CurrentMap->FootprintNearKiOre(id, at->xy)) return false;
        if (!Site_Rules_Accept(id, at->xy, &lists)) return false;
        // The wider distance from ore is asked only of the away-from-ore search; the footprint
        // test above holds for both.
        return !awayFromOre || !CurrentMap->IsNearKiOreSite(at->xy, ORE_KEEP_OFF);
    }
};

i32 Spiral_Search(u32 start, i16* site, i32 id, u32 c1, u32 c2, K2Object* builder, i32 teamIndex,
                  i32 region, bool awayFromOre) {
    if (!CurrentMap) return 0;
    Spiral s{id, builder, awayFromOre, {}};
    Site_Collect_Lists(teamIndex, c1, c2, &s.lists);
    i32 z = 0;
    // The start is tried as given, without snapping or a region test, and wins at once if it fits,
    // so no ring is walked.
    if (CurrentMap->GroundPoint(start, &z) != 0xFFFFFFFFu) {
        MapPos at{start, static_cast<i16>(z)};
        if (s.Fits(&at)) {
            Site_Write(site, at);
            return 1;
        }
    }
    const i16 from[3] = {Packed_X(start), Packed_Y(start), 0};
    const i32 width = Site_Map_Width();
    const i32 height = Site_Map_Height();
    static constexpr i32 STEP_X[4] = {SITE_GRID, 0, -SITE_GRID, 0};
    static constexpr i32 STEP_Y[4] = {0, SITE_GRID, 0, -SITE_GRID};
    MapPos best{};
    i32 bestDistance = 0;
    i32 foundRing = 0;
    for (i32 r = 1; r <= SPIRAL_RINGS; ++r) {
        // A find on ring 3 lets the search run through ring 13. Zero can stand for nothing found
        // because rings count from 1.
        if (foundRing && r > foundRing + SPIRAL_RINGS_AFTER_FIND) break;
        // Each side takes 2r points and leaves its end corner to the next side. Ring 2 starts 32
        // pixels up and left and visits 16 points, each once.
        i32 x = from[0] - SITE_GRID * r;
        i32 y = from[1] - SITE_GRID * r;
        for (i32 side = 0; side < 4; ++side)
            for (i32 step = 0; step < 2 * r; ++step, x += STEP_X[side], y += STEP_Y[side]) {
                // Skipping a point still runs the loop's step, so x and y stay on the ring even
                // where it leaves the map.
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                MapPos at{};
                if (!Site_Candidate(id, Pack_XY(x, y), region, &at) || !s.Fits(&at)) continue;
                const i16 p[3] = {Packed_X(at.xy), Packed_Y(at.xy), 0};
                const i32 d = Distance_2D(from, p);
                // Rings are square, so a later one can hold a nearer point: a corner of ring 10 is
                // 160 pixels off on both axes, the middle of a side of ring 11 is 176 off on one.
                // Ties keep the earlier find.
                if (!foundRing || d < bestDistance) {
                    best = at;
                    bestDistance = d;
                    // Set once only, so a better point does not push the end of the search further
                    // out.
                    if (!foundRing) foundRing = r;
                }
            }
    }
    if (!foundRing) return 0;
    Site_Write(site, best);
    return 1;
}

}  // namespace

i32 AI_SpiralSite(u32 start, i16* site, i32 id, u32 c1, u32 c2, K2Object* builder, i32 teamIndex,
                  i32 region) {
    return Spiral_Search(start, site, id, c1, c2, builder, teamIndex, region, false);
}

i32 AI_SpiralSiteAwayFromOre(u32 start, i16* site, i32 id, u32 c1, u32 c2, K2Object* builder,
                             i32 teamIndex, i32 region) {
    return Spiral_Search(start, site, id, c1, c2, builder, teamIndex, region, true);
}
