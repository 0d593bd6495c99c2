// Circles around a point related to the resources: compact structures
// beside their start on the side away from the deposits, others most of the
// way toward them.
#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "ai/team/team.h"
#include "ai/team/team_search.h"
#include "core/math/game_trig.h"
#include "core/shell/game_random.h"
#include "engine/base/rect.h"
#include "world/map/map.h"

namespace {

constexpr i32 CIRCLE_COMPACT_RADIUS = 16;
constexpr i32 CIRCLE_RADIUS = 150;
constexpr i32 CIRCLE_RADIUS_STEP = 128;
constexpr i32 CIRCLE_RADIUS_SPAN = 1200;
constexpr i32 CIRCLE_OFFSETS = 628;
constexpr double CIRCLE_OFFSET_UNIT = 0.01;
constexpr double CIRCLE_ANGLE_STEP = 0.005;
constexpr double CIRCLE_TURN = 6.283185307;
constexpr i32 CIRCLE_ORE_PAIRING = 200;
constexpr i32 CIRCLE_EDGE_MARGIN = 50;
constexpr i32 CIRCLE_ORE_KEEP_OFF = 50;
constexpr i32 CIRCLE_NO_AREA = 110;
constexpr i32 CIRCLE_TERRAIN_COLUMN = 64;
constexpr i32 CIRCLE_TERRAIN_ROW = 32;

// The resource point: the ki deposit near the start, or the start, moved to
// the middle of it and an ore deposit near both.
void Resource_Point(const i16* start, i16* r) {
    r[0] = start[0];
    r[1] = start[1];
    r[2] = start[2];
    // Without a ki deposit r stays at the start, and the pairing distance to the ore below is then
    // measured from there.
    if (K2Object* ki = TeamRecord::FindKiSiteNear(start)) ki->GetPosition(r);
    K2Object* ore = TeamRecord::FindOreSiteNear(start);
    if (!ore) return;
    i16 o[3];
    ore->GetPosition(o);
    if (Distance_3D(o, r) > CIRCLE_ORE_PAIRING) return;
    // The sum is formed in int, so two large 16-bit coordinates cannot overflow before halving: ki
    // at (400, 300) and ore at (500, 340) give (450, 320).
    for (i32 i = 0; i < 3; ++i) r[i] = static_cast<i16>((r[i] + o[i]) / 2);
}

struct Circle {
    i32 id;
    u32 c1, c2;
    i32 region;
    u32 boxTopLeft, boxBottomRight;

    bool Valid(u32 point, MapPos* at) const {
        Map* m = CurrentMap;
        // Site_Candidate gets at to fill, and the tests that follow judge at->xy rather than the
        // raw point, so what is checked is what gets written as the site.
        if (!Site_Candidate(id, point, region, at)) return false;
        if (!Site_Box_Clear_Of_Edges(boxTopLeft, boxBottomRight, at->xy, CIRCLE_EDGE_MARGIN))
            return false;
        if (!Rect_HasPoint(c1, c2, at->xy)) return false;
        if (m->FootprintNearKiOre(id, at->xy) || m->IsNearKiOreSite(at->xy, CIRCLE_ORE_KEEP_OFF))
            return false;
        if (m->CellHasRaisedTile(Packed_X(at->xy) / CIRCLE_TERRAIN_COLUMN,
                                 Packed_Y(at->xy) / CIRCLE_TERRAIN_ROW))
            return false;
        if (!m->CanPlace(id, at, nullptr)) return false;
        // Only command centres must also pass the deposit distance.
        return !Site_Is_Command_Centre(id) || AI_FarFromDeposits(at->xy);
    }
};

}  // namespace

i32 AI_CircleSite(u32 start, i16* site, i32 id, u32 c1, u32 c2, i32 region) {
    if (!CurrentMap) return 0;
    const i16 from[3] = {Packed_X(start), Packed_Y(start), static_cast<i16>(Site_Ground_Z(start))};
    i16 r[3];
    Resource_Point(from, r);
    i32 radius = CIRCLE_RADIUS;
    // Four fifths of the way to the resources: start x 100 and resource x 600 give 500. With no
    // deposit near, r is the start, and both this and the compact formula yield the start itself.
    i32 ux = (from[0] + 4 * r[0]) / 5;
    i32 uy = (from[1] + 4 * r[1]) / 5;
    if (Site_Is_Compact(id)) {
        radius = CIRCLE_COMPACT_RADIUS;
        // Mirrors the resource point through the start: start 100 and resource 120 give 80.
        ux = 2 * from[0] - r[0];
        uy = 2 * from[1] - r[1];
    }
    Circle circle{id, c1, c2, region, 0, 0};
    Site_Footprint_Box(id, &circle.boxTopLeft, &circle.boxBottomRight, CIRCLE_NO_AREA);
    const double offset = (GameRandom() % CIRCLE_OFFSETS) * CIRCLE_OFFSET_UNIT;
    // Fixed before the loop changes radius. Either first radius gives ten rings, 16 to 1168 or 150
    // to 1302.
    const i32 last = radius + CIRCLE_RADIUS_SPAN;
    for (; radius < last; radius += CIRCLE_RADIUS_STEP) {
        bool havePrevious = false;
        u32 previous = 0;
        // One turn takes 1257 steps, k from 0 to 1256.
        for (i32 k = 0; k * CIRCLE_ANGLE_STEP < CIRCLE_TURN; ++k) {
            double s = 0;
            double c = 0;
            Game_SinCos(offset + k * CIRCLE_ANGLE_STEP, &s, &c);
            const u32 point =
                Pack_XY(ux + static_cast<i32>(c * radius), uy + static_cast<i32>(s * radius));
            // On small circles neighbouring steps round to the same pixel, since at radius 16 a
            // step is only 0.08 pixel, so repeats skip the tests. The flag is needed because a
            // packed point of 0 is a real one.
            if (havePrevious && point == previous) continue;
            havePrevious = true;
            previous = point;
            MapPos at{};
            if (circle.Valid(point, &at)) {
                Site_Write(site, at);
                return 1;
            }
        }
    }
    return 0;
}
