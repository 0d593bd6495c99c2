// The ground controller (movement kind 2): walks its owner over the 16-pixel
// cells of the path grid. A full route is traced to the destination; each
// leg of it is traced again, finer, on the way; the unit turns toward each
// waypoint at its turn rate and steps forward at its speed. A cell ahead
// held by a moving unit is waited for, one held by anything else is walked
// round; an unreachable destination is replaced, and a bounded number of
// failures ends the journey. While it walks the unit blocks one path cell
// (a moving block) instead of its footprint.
#pragma once

#include "units/move/movement.h"
#include "world/path/path_tracer.h"

constexpr i32 MAX_ROUTE_POINTS = 100;

// The flags byte.
constexpr u8 MOVELAND_NEAR = 0x1;           // within 200 pixels of the goal
constexpr u8 MOVELAND_NO_UNIT_BLOCK = 0x2;  // plans and steps ignore units
constexpr u8 MOVELAND_ALLY_BLOCK = 0x4;     // only allied units block plans

// What a step of the walk found.
enum LandStep : i32 {
    LAND_LEG_DONE = 1,    // StepOnce: the segment leg is finished
    LAND_ROUTE_DONE = 1,  // GoPathLand: the route is finished
    LAND_MOVED = 2,       // moved or turned
    LAND_WAIT = 3,        // a moving unit is in the way
    LAND_BLOCKED = 4,     // StepOnce: something else is in the way
    LAND_REPLAN = 4       // GoPathLand: a full plan is wanted
};

// How RePath plans a segment.
enum RePathType : i32 {
    REPATH_STRAIGHT = 0,
    REPATH_NORMAL = 1,
    REPATH_SECOND = 2,
    REPATH_LAST = 3
};

class MoveLand : public Movement {
  public:
    MoveLand();
    ~MoveLand() override = default;

    i32 DoSL(SaveLoadManager* s) override;
    i32 MoveToObject(K2Object* target, i32 range, i32 mode) override;
    i32 MoveTo(const i16* point, i32 range, i32 mode) override;
    void OnEnd() override;
    i32 Step() override;
    void SetHoldAtEnd() override { holdAtEnd = 1; }
    void ClearHoldAtEnd() override { holdAtEnd = 0; }
    i32 GetPlanned() override { return planned; }
    i32 GetTargetNoBlock() override { return targetNoBlock; }
    void SetTargetNoBlock(i32 v) override { targetNoBlock = static_cast<u8>(v); }
    i32 GetMovingBlock() override { return movingBlock; }
    void SetMovingBlock(i32 v) override;
    i32 GetUseRidePoint() override { return useRidePoint; }
    void SetUseRidePoint(i32 v) override { useRidePoint = static_cast<u8>(v); }
    i32 TestAndSetGroupMode() override;
    i32 SL(SaveLoadManager* s) override;

    // A full plan from the owner to the destination: 1 when the route
    // reaches it.
    i32 PlanRoute();
    // Plans the segment toward the current route waypoint.
    i32 RePath(i32 type);
    // Starts the straight step toward the next waypoint: 0 when the route
    // is finished.
    i32 NextWaypoint(i32 push);
    // One step toward the waypoint (LAND_LEG_DONE, LAND_MOVED, LAND_WAIT
    // with the blocker written out, or LAND_BLOCKED).
    i32 StepOnce(K2Object** blocker);
    i32 GoPathLand();

  protected:
    // What one Step has decided so far.
    struct StepState {
        bool arrived = false;
        i32 waitReason = 0;  // 1 no spot or plan, 2 nowhere to go, 3 a moving unit in the way
    };
    // The parts of Step, in order.
    bool Stopped_By_Owner_State();
    void Refresh_Goal();
    void Handle_Stuck(StepState& st);
    void Retarget(StepState& st);
    void Plan_And_Walk(StepState& st);
    i32 Arrive();
    i32 Continue_Journey(const StepState& st);

    // The owner's footprint relative to its position.
    void Footprint(u32* upperLeft, u32* lowerRight);
    // Sets the path grid's filter for a plan: units ignored, or only allies
    // blocking when allowed; true when it set one.
    bool Set_Plan_Filter(bool allyFilter);
    void Set_Destination_On_Ground(i32 px, i32 py);
    u32 Owner_Point();
    i32 Owner_Order_Code();
    bool Own_Fields_Valid() const;

    i32 routeCount = 0;
    u32 route[MAX_ROUTE_POINTS] = {};
    i32 routeIndex = 0;
    PathFlags routeFlags{};
    i32 segmentCount = 0;
    u32 segment[MAX_ROUTE_POINTS] = {};
    i32 segmentIndex = 0;
    PathFlags segmentFlags{};
    i16 waypointX = 0;
    i16 waypointY = 0;
    i16 destX = 0;
    i16 destY = 0;
    i16 destZ = 0;
    i16 blockedCount = 0;
    u8 failCount = 0;
    u8 segmentRePlans = 0;
    u8 spare = 0;
    u8 freeSpotTries = 0;
    u32 lastTargetCheck = 0;
    u32 lastRePlan = 0;
    u8 holdAtEnd = 0;
    u8 flags = 0;
    i16 mode = 0;
    i16 spareWord = 0;
    u8 rePlan = 0;
    u8 planned = 0;
    u8 targetNoBlock = 0;
    u8 useRidePoint = 0;
    u8 groupMode = 0;
    u8 movingBlock = 0;
};
