// Tower sites: the point where the route from the own area toward an
// enemy base leaves the area.
#include "ai/site/ai_site.h"
#include "ai/site/site_common.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/shell/game_random.h"
#include "engine/base/rect.h"
#include "world/map/map.h"
#include "world/path/path_tracer.h"

namespace {

// Bases are gathered in team order, so those after the tenth never enter the draw.
constexpr i32 ENEMY_BASES_MAX = 10;
constexpr i32 START_SCATTER = 200;
constexpr i32 ROUTE_POINTS_MAX = 200;
constexpr i32 ROUTE_TENTHS = 10;

// The centre of a random base of the teams not allied with the team, else
// the first enemy unit's position.
bool Enemy_Target(i32 teamIndex, u32* target) {
    const TeamRecord* own = Team_At(teamIndex);
    const Base* bases[ENEMY_BASES_MAX];
    i32 n = 0;
    for (i32 i = 0; i < MAX_TEAMS && n < ENEMY_BASES_MAX; ++i) {
        const TeamRecord* t = Team_At(i);
        // With no own team there is nobody to be allied with, and every team that exists counts as
        // an enemy.
        if (!t || t == own || (own && own->IsAllyOf(t->teamNumber))) continue;
        for (const Base* b : t->bases)
            if (b && n < ENEMY_BASES_MAX) bases[n++] = b;
    }
    if (n > 0) {
        const Base* b = bases[GameRandom() % n];
        *target = Site_Rect_Centre(b->area[0], b->area[1]);
        return true;
    }
    K2Object* u = AI_FirstEnemyUnit(teamIndex);
    if (!u) return false;
    i16 p[3];
    u->GetPosition(p);
    *target = Pack_XY(p[0], p[1]);
    return true;
}

// Scatters the start so that repeated searches from one area can take different routes. When no
// place is found near the scattered point, the plain centre serves.
u32 Route_Start(u32 c1, u32 c2, i32 id) {
    const u32 a = Site_Rect_Centre(c1, c2);
    const i32 z = Site_Ground_Z(a);
    // The remainder runs from 0 to 199, so the offset runs from -100 to 99.
    const i32 dx = GameRandom() % START_SCATTER - START_SCATTER / 2;
    const i32 dy = GameRandom() % START_SCATTER - START_SCATTER / 2;
    MapPos place{};
    if (Map_FindPlaceNear(Pack_XY(Packed_X(a) + dx, Packed_Y(a) + dy), static_cast<i16>(z), id,
                          &place, 0))
        return place.xy;
    return a;
}

}  // namespace

// The result has not been through the placement rules: AI_PlaceBuilding uses it only as the start
// of a search. The site is left untouched when 0 is returned.
i32 AI_SiteTowardEnemyRect(i32 teamIndex, u32 c1, u32 c2, i16* site, i32 id) {
    if (!CurrentMap) return 0;
    u32 target = 0;
    if (!Enemy_Target(teamIndex, &target)) return 0;
    const u32 start = Route_Start(c1, c2, id);
    u32 box1 = 0;
    u32 box2 = 0;
    Site_Footprint_Box(id, &box1, &box2, 0);
    u32 route[ROUTE_POINTS_MAX];
    i32 count = 0;
    PathTracer_FindPath(&start, box1, box2, &target, 0, route, &count, ROUTE_POINTS_MAX, 0, 0,
                        nullptr);
    if (count < 1) return 0;
    // Looks for the first route point outside the rectangle, starting at 1 because the segment
    // before it is needed.
    i32 i = 1;
    while (i < count && Rect_HasPoint(c1, c2, route[i])) ++i;
    // A route that never leaves the rectangle uses its last segment. With a single point i becomes
    // 0, and route[0] is the answer.
    if (i == count) i = count - 1;
    u32 point = route[0];
    if (i > 0) {
        const i32 px = Packed_X(route[i - 1]);
        const i32 py = Packed_Y(route[i - 1]);
        const i32 qx = Packed_X(route[i]);
        const i32 qy = Packed_Y(route[i]);
        point = route[i - 1];
        // Keeps the last tenth still inside. From x = 100 to 200 with the edge at 155, the tries
        // are 100, 110 and so on to 190, and 150 stays. If none is inside, the segment's first
        // point remains.
        for (i32 k = 0; k < ROUTE_TENTHS; ++k) {
            const u32 p =
                Pack_XY(px + k * (qx - px) / ROUTE_TENTHS, py + k * (qy - py) / ROUTE_TENTHS);
            if (Rect_HasPoint(c1, c2, p)) point = p;
        }
    }
    Site_Write(site, {point, static_cast<i16>(Site_Ground_Z(point))});
    return 1;
}

i32 AI_SiteTowardEnemy(Base* base, i16* site, i32 id) {
    const auto* team = static_cast<const TeamRecord*>(base->parent);
    return AI_SiteTowardEnemyRect(team ? team->teamNumber : -1, base->area[0], base->area[1], site,
                                  id);
}
