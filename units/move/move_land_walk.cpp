// Planning and walking a ground route: the full plan, the finer segment of
// each leg, the straight step toward each waypoint with the turn before it,
// and what a blocked step does.
#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/tables/angles.h"
#include "engine/base/game_services.h"
#include "units/move/move_land.h"
#include "units/unit/unit_consts.h"
#include "world/map/map.h"
#include "world/path/path_map.h"
#include "world/path/pick_dest.h"

namespace {
constexpr float TURN_UNIT = 0.02454369260546875f;  // 2 pi / 256 radians
constexpr float WALK_STEPS_PER_SECOND_INV = 1.0f / 30.0f;
// Every team moves every kind at its definition's speed.
constexpr float TEAM_SPEED_FACTOR = 1.0f;
constexpr i32 CORNER_PUSH_RANGE = 70;
// Kept squared so that Far_Apart needs no square root.
constexpr i32 PUSH_SPAN_SQUARED = 300 * 300;
constexpr i32 ACTION_WALK = 2;
constexpr i32 ACTION_START_WALK = 7;
constexpr i32 OBSTACLE_MARK = PATHMAP_KEEP_FLAG;

// The subtraction and squares run in i64, so two points at opposite ends of the map cannot
// overflow. The limit itself counts as far: dx 180 and dy 240 give 32400 + 57600 = 90000, which is
// true.
bool Far_Apart(u32 a, u32 b) {
    const i64 dx = Packed_X(a) - Packed_X(b);
    const i64 dy = Packed_Y(a) - Packed_Y(b);
    return dx * dx + dy * dy >= PUSH_SPAN_SQUARED;
}

// The corner of a polyline pushed away to a free spot (the corner itself
// when there is none).
u32 Pushed_Corner(const u32* points, const PathFlags& side, i32 i, i32 instance) {
    // Reads both neighbours of point i, so callers must pass an inner index, never the first or
    // last point. The output starts as the corner itself, which is what remains when the search
    // writes nothing.
    u32 out = points[i];
    PickDest_SearchInDirection(points[i - 1], points[i], points[i + 1],
                               ByteArray_Get(side.bytes, i), &out, CORNER_PUSH_RANGE, instance);
    return out;
}
}  // namespace

// Turns the owner's path rectangle from map coordinates into offsets from its position, the form
// the path search takes. An owner at x 100 whose rectangle runs from 90 to 110 gives -10 and 10.
void MoveLand::Footprint(u32* upperLeft, u32* lowerRight) {
    i16 p[3] = {0, 0, 0};
    owner->GetPosition(p);
    u32 ul = 0;
    u32 lr = 0;
    owner->GetPathRect(&ul, &lr);
    *upperLeft = Pack_XY(Packed_X(ul) - p[0], Packed_Y(ul) - p[1]);
    *lowerRight = Pack_XY(Packed_X(lr) - p[0], Packed_Y(lr) - p[1]);
}

// Returns whether a filter was installed. Ignoring units takes precedence over blocking on allies,
// and allyFilter can only switch off the second. The filter belongs to the shared path map, so
// whoever installs one must set it back to PATH_FILTER_NONE after the search.
bool MoveLand::Set_Plan_Filter(bool allyFilter) {
    if (flags & MOVELAND_NO_UNIT_BLOCK) return PathMap_SetFilter(PATH_FILTER_NO_UNITS, 0), true;
    if ((flags & MOVELAND_ALLY_BLOCK) && allyFilter)
        return PathMap_SetFilter(PATH_FILTER_ALLIES, owner->GetTeam()), true;
    return false;
}

i32 MoveLand::PlanRoute() {
    u32 ul = 0;
    u32 lr = 0;
    Footprint(&ul, &lr);
    // With segmentCount at 0, the first NextWaypoint finds the segment used up, moves routeIndex
    // on to 1 and plans the first leg from there.
    routeIndex = segmentIndex = segmentCount = 0;
    segmentRePlans = 0;
    stepsLeft = 0;
    turning = 0;
    rePlan = 0;
    Set_Plan_Filter(true);
    const u32 start = Owner_Point();
    const u32 goal = Pack_XY(destX, destY);
    const i32 reached = PathTracer_FindPath(&start, ul, lr, &goal, range, route, &routeCount,
                                            MAX_ROUTE_POINTS, 1, 1, &routeFlags);
    PathMap_SetFilter(PATH_FILTER_NONE, 0);
    return reached;
}

// Plans the current leg again, from where the owner stands to route[routeIndex]. The route and
// routeIndex stay as they are; only the segment is rebuilt.
i32 MoveLand::RePath(i32 type) {
    if (routeIndex >= routeCount) return 0;
    if (segmentRePlans < 255) ++segmentRePlans;
    Take_Owner_Position();
    // Zero steps make the next GoPathLand ask NextWaypoint for a point of the new segment, instead
    // of walking on toward the old one.
    stepsLeft = 0;
    turning = 0;
    speed = 0.0f;
    u32 end = route[routeIndex];
    // Only inner corners are pushed, since the push needs a point on either side. A short route,
    // under 300 between its ends, keeps its corners unless the straight type is asked for.
    if (routeIndex != 0 && routeIndex != routeCount - 1 &&
        (type == REPATH_STRAIGHT || Far_Apart(route[0], route[routeCount - 1])))
        end = Pushed_Corner(route, routeFlags, routeIndex, owner->InstanceIndex());
    const u32 start = Owner_Point();
    if (type == REPATH_STRAIGHT) {
        segment[0] = start;
        segment[1] = end;
        segmentCount = 2;
        segmentIndex = 0;
        return 1;
    }
    // Only the normal type lets allies block through the filter; the second and last types drop
    // that, while MOVELAND_NO_UNIT_BLOCK applies to every searched type.
    const bool filtered = Set_Plan_Filter(type == REPATH_NORMAL);
    u32 ul = 0;
    u32 lr = 0;
    Footprint(&ul, &lr);
    const i32 traceMode = type == REPATH_SECOND ? 2 : 1;
    const i32 ignoreMoving = type == REPATH_LAST ? 0 : 1;
    const i32 reached =
        PathTracer_FindPath(&start, ul, lr, &end, range, segment, &segmentCount, MAX_ROUTE_POINTS,
                            traceMode, ignoreMoving, &segmentFlags);
    if (filtered) PathMap_SetFilter(PATH_FILTER_NONE, 0);
    segmentIndex = 0;
    return reached == 1;
}

// Moves on to the next point of the segment, or to the next leg once the segment is used up, and
// sets up the turn and the steps toward it. Returns 0 only when the route has no further leg.
i32 MoveLand::NextWaypoint(i32 push) {
    if (segmentIndex + 1 >= segmentCount) {
        if (routeIndex + 1 >= routeCount) return 0;
        segmentRePlans = 0;
        ++routeIndex;
        RePath(REPATH_NORMAL);
    }
    // Index 0 is where the leg starts, so the first point to walk to is index 1.
    ++segmentIndex;
    // A leg whose segment came back shorter than two points goes straight
    // to the route's waypoint.
    u32 next = segmentIndex < segmentCount ? segment[segmentIndex] : route[routeIndex];
    if (push && segmentIndex < segmentCount - 1 && Far_Apart(segment[0], segment[segmentCount - 1]))
        next = Pushed_Corner(segment, segmentFlags, segmentIndex, owner->InstanceIndex());
    waypointX = Packed_X(next);
    waypointY = Packed_Y(next);
    const float dx = waypointX - x;
    const float dy = waypointY - y;
    desiredHeading = Game_Atan2(dy, dx);
    speed = owner->GetSpeed() * WALK_STEPS_PER_SECOND_INV * TEAM_SPEED_FACTOR;
    const float distance = std::sqrt(dx * dx + dy * dy);
    stepsLeft = Step_Count(distance, speed);
    // A waypoint already reached takes no step and no turn.
    turning = stepsLeft > 0 ? 1 : 0;
    // Spreads the distance evenly over whole steps, so the last one lands on the waypoint. At 3
    // per step, a distance of 10 rounds to 3 steps and the speed becomes 3.33.
    speed = stepsLeft > 0 ? distance / stepsLeft : 0.0f;
    return 1;
}

// Does one tick of turning or walking. While a turn is unfinished the owner stays in place, and
// the call that completes the turn goes on to walk.
i32 MoveLand::StepOnce(K2Object** blocker) {
    K2Object* o = owner;
    if (turning) {
        // Headings lie a quarter turn behind the Atan2 direction, so HALF_PI is added on reading
        // and taken off on every write.
        const float current = static_cast<float>(Normalize_Angle(o->GetHeading() + HALF_PI));
        ObjectDef* def = o->GetDefinition();
        const float rate = (def ? static_cast<float>(def->GetParamA()) : 0.0f) * TURN_UNIT;
        // A turn value of 0 (or a negative one) never turns in steps.
        if (desiredHeading == current || !(rate > 0.0f)) {
            turning = 0;
        } else {
            const float diff = static_cast<float>(Normalize_Angle(desiredHeading - current));
            // Snapping once less than one turn step remains prevents swinging past the heading.
            // With a turn value of 10 the rate is 0.245, so a quarter turn takes six turning
            // calls, and the seventh snaps the last 0.098 and walks.
            if (std::fabs(diff) < rate) {
                o->SetHeading(desiredHeading - HALF_PI);
                turning = 0;
            } else {
                o->SetHeading((diff > 0 ? current + rate : current - rate) - HALF_PI);
                o->StepFrame();
                o->OnPlaced();
                return LAND_MOVED;
            }
        }
    }
    if (stepsLeft <= 0) return LAND_LEG_DONE;
    --stepsLeft;
    const float dx = waypointX - x;
    const float dy = waypointY - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The share of the remaining way covered by this step. On the last step distance equals speed,
    // so k is 1 and the owner arrives.
    const float k = distance > 0.0f ? speed / distance : 1.0f;
    const float nx = x + dx * k;
    const float ny = y + dy * k;
    const float nz = z + (static_cast<float>(Map_GroundHeight(waypointX, waypointY)) - z) * k;
    const i16 px = Round_Position(nx);
    const i16 py = Round_Position(ny);
    const u32 next = Pack_XY(px, py);
    // The next cell is tested only if the owner fits where it stands now. One already overlapping
    // something may therefore walk out of it.
    if (Path_Map && Path_Map->IsCellFreeFor(o, Owner_Point(), nullptr)) {
        K2Object* occupant = nullptr;
        if (!Path_Map->IsCellFreeFor(o, next, &occupant)) {
            const bool passes = (flags & MOVELAND_NO_UNIT_BLOCK) && occupant && occupant->IsUnit();
            if (!passes) {
                // A moving occupant may clear the way, so it is handed back to be waited for;
                // anything else counts as a fixed obstacle.
                if (occupant && occupant->IsMoving()) {
                    *blocker = occupant;
                    return LAND_WAIT;
                }
                return LAND_BLOCKED;
            }
        }
    }
    x = nx;
    y = ny;
    z = nz;
    o->SetPosition(next, Map_GroundHeight(px, py));
    o->StepFrame();
    return LAND_MOVED;
}

// Runs one tick of the route and decides how to recover when StepOnce fails. LAND_MOVED also
// stands for a successful new plan on which the owner has not stepped yet.
i32 MoveLand::GoPathLand() {
    K2Object* o = owner;
    if (stepsLeft == 0 && !NextWaypoint(1)) return LAND_ROUTE_DONE;
    // A carried owner keeps its current action and gets no walking animation.
    if (!o->IsRiding()) {
        const i32 action = o->GetSubKind();
        if (action != ACTION_START_WALK && action != ACTION_WALK) {
            if (o->SetAction(ACTION_START_WALK)) {
                o->PushMotion(ACTION_WALK, 1, 1);
            } else {
                o->SetAction(ACTION_WALK);
            }
        }
    }
    K2Object* blocker = nullptr;
    const i32 r = StepOnce(&blocker);
    if (r == LAND_LEG_DONE || r == LAND_MOVED) {
        blockedCount = 0;
        return LAND_MOVED;
    }
    // Counts failures in a row; any successful step sets it back to 0.
    const i32 n = ++blockedCount;
    if (r == LAND_BLOCKED) {
        // The first block plans the leg again as usual, the second to fourth use the second search
        // type and take a waypoint at once, and the fifth asks for a whole new route.
        if (n == 1) return RePath(REPATH_NORMAL) ? LAND_MOVED : LAND_REPLAN;
        if (n >= 2 && n < 5) {
            if (!RePath(REPATH_SECOND)) return LAND_REPLAN;
            return NextWaypoint(0) ? LAND_MOVED : LAND_ROUTE_DONE;
        }
        blockedCount = 0;
        return LAND_REPLAN;
    }
    // Behind a moving blocker the first failure just waits, the second to fourth plan around it,
    // and the fifth asks for a new route.
    if (n < 2) return LAND_WAIT;
    if (n >= 5) {
        blockedCount = 0;
        return LAND_REPLAN;
    }
    if (!blocker) Report_System_Error(3287362, "Error. MoveLand::GoPathLand\n");
    // The moving blocker counts as standing for this plan only.
    blocker->SetFlags(OBSTACLE_MARK);
    bool replanned = false;
    bool next = true;
    // After more than five plans on the same leg, the last type searches with its ignore-moving
    // argument off and without the ally filter.
    if (segmentRePlans > 5) {
        replanned = RePath(REPATH_LAST) != 0;
        if (replanned) next = NextWaypoint(0) != 0;
    } else {
        replanned = RePath(REPATH_NORMAL) != 0;
    }
    // Must come before either return, or the blocker would keep the mark after this plan.
    blocker->ClearFlags(OBSTACLE_MARK);
    if (!replanned) return LAND_REPLAN;
    return next ? LAND_MOVED : LAND_ROUTE_DONE;
}
