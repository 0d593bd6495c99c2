// A wave group's way to its target: a point on the path out of its base,
// and a flank point beside it where the enemy is weaker.
#include <cmath>

#include "ai/site/site_common.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/teamai/team_ai_waves.h"
#include "core/math/game_trig.h"
#include "engine/base/rect.h"
#include "world/map/map.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/place/placement.h"

namespace {

// The way is measured for a tank, the widest ground unit.
constexpr i32 TANK = 1139;
constexpr i32 APPROACH_AREA_CALLER = 3485;
constexpr i32 PATH_STOP_DISTANCE = 500;
constexpr i32 WAYPOINTS_MAX = 200;
constexpr i32 PATH_MODE = 1;
constexpr u8 FILTER_ALL_UNITS = 2;
constexpr double PATH_POINT_DISTANCE = 500.0;
// Flanks turn from a right angle toward the path in tenths of pi.
constexpr i32 FLANK_STEPS = 5;
constexpr double PI = 3.14159265358979323846;
constexpr i32 FLANK_REACH = 150;
// Strengths closer than this are alike.
constexpr i64 ALIKE_STRENGTH = 3000;

double Approach_Distance(u32 a, u32 b) {
    const double dx = static_cast<double>(Point_X(a)) - Point_X(b);
    const double dy = static_cast<double>(Point_Y(a)) - Point_Y(b);
    return std::sqrt(dx * dx + dy * dy);
}

// The start, moved to a free place for the tank nearby when there is one.
u32 Approach_Start(const Base* own) {
    const u32 start = Site_Rect_Centre(own->area[0], own->area[1]);
    MapPos place{};
    const i16 z = static_cast<i16>(Map_GroundHeight(Point_X(start), Point_Y(start)));
    return Map_FindPlaceNear(start, z, TANK, &place, 0) ? place.xy : start;
}

// The first waypoint 500 px out, else the last; the target's centre without
// a path.
u32 Path_Point(u32 start, const Base* target) {
    u32 ul = 0, lr = 0;
    GetEffectiveArea(TANK, APPROACH_AREA_CALLER, &ul, &lr);
    const u32 goal = Site_Rect_Centre(target->area[0], target->area[1]);
    u32 waypoints[WAYPOINTS_MAX];
    i32 count = 0;
    PathMap_SetFilter(FILTER_ALL_UNITS, 0);
    PathTracer_FindPath(&start, ul, lr, &goal, PATH_STOP_DISTANCE, waypoints, &count, WAYPOINTS_MAX,
                        PATH_MODE, 1, nullptr);
    PathMap_SetFilter(0, 0);
    if (count <= 0) return Pack_Point(target->centre[0], target->centre[1]);
    for (i32 i = 0; i < count; ++i)
        if (Approach_Distance(start, waypoints[i]) >= PATH_POINT_DISTANCE) return waypoints[i];
    return waypoints[count - 1];
}

// The first of start + d turned by side x (pi/2 - k pi/10), k = 0..4, that
// lies on the map; s when none does. side is -1 or 1.
u32 Flank(u32 start, u32 s, i32 side) {
    const double dx = static_cast<double>(Point_X(s)) - Point_X(start);
    const double dy = static_cast<double>(Point_Y(s)) - Point_Y(start);
    const i32 width = Site_Map_Width();
    const i32 height = Site_Map_Height();
    for (i32 k = 0; k < FLANK_STEPS; ++k) {
        const double angle = side * (PI / 2 - k * PI / 10);
        double sine = 0, cosine = 0;
        Game_SinCos(angle, &sine, &cosine);
        const i32 x = Point_X(start) + static_cast<i32>(dx * cosine - dy * sine);
        const i32 y = Point_Y(start) + static_cast<i32>(dx * sine + dy * cosine);
        if (x >= 0 && x < width && y >= 0 && y < height) return Pack_Point(x, y);
    }
    return s;
}

i64 Strength_Near(u32 p, const i32* teams, i32 n) {
    const u32 c1 = Pack_Point(Point_X(p) - FLANK_REACH, Point_Y(p) - FLANK_REACH);
    const u32 c2 = Pack_Point(Point_X(p) + FLANK_REACH, Point_Y(p) + FLANK_REACH);
    i64 sum = 0;
    for (i32 i = 0; i < n; ++i) {
        TeamRecord* t = Team_At(teams[i]);
        if (!t) continue;
        i32 first = 0, second = 0;
        t->SumCombatValueInRect(&first, &second, c1, c2);
        sum += first;
    }
    return sum;
}

i64 Squared_Distance(u32 a, const i16* b) {
    const i64 dx = static_cast<i64>(Point_X(a)) - b[0];
    const i64 dy = static_cast<i64>(Point_Y(a)) - b[1];
    return dx * dx + dy * dy;
}

}  // namespace

void TeamAI_PlanApproach(Base* own, Base* target, const i32* targetTeams, i32 n, u32* s, u32* k) {
    const u32 start = Approach_Start(own);
    *s = Path_Point(start, target);
    const u32 left = Flank(start, *s, -1);
    const u32 right = Flank(start, *s, 1);
    const i64 leftStrength = Strength_Near(left, targetTeams, n);
    const i64 rightStrength = Strength_Near(right, targetTeams, n);
    const i64 gap = leftStrength - rightStrength;
    if (gap > -ALIKE_STRENGTH && gap < ALIKE_STRENGTH)
        *k = Squared_Distance(left, target->centre) < Squared_Distance(right, target->centre)
                 ? left
                 : right;
    else
        *k = leftStrength < rightStrength ? left : right;
}
