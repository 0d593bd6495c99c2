// The flying controller (movement kinds 3 and 4). A flyer ignores the path
// grid: it flies a short plan of points and manoeuvres, each leg a cubic
// Bezier curve that leaves the way the flyer faces, so that it banks through
// turns. A throttle speeds it up and slows it, bank and pitch are smoothed,
// it keeps 120 above the ground, and some kinds bob or loop on top. At the
// end of a plan it may land (sink 30) and take off again with the next, and
// it moves aside when it would end over another hovering unit.
#pragma once

#include "units/move/bezier_curve.h"
#include "units/move/movement.h"

constexpr i32 MAX_FLIGHT_PLAN = 100;

// Segment kinds.
constexpr i32 FLIGHT_SEGMENT_NONE = -1;
constexpr i32 FLIGHT_SEGMENT_LEG = 0;
constexpr i32 FLIGHT_SEGMENT_ARC = 1;
constexpr i32 FLIGHT_SEGMENT_LANDING = 3;
constexpr i32 FLIGHT_SEGMENT_TAKE_OFF = 4;
constexpr i32 FLIGHT_SEGMENT_MANOEUVRE = 5;

// Plan entries with x = FLIGHT_PLAN_MANOEUVRE are manoeuvres by their y;
// x = FLIGHT_PLAN_AHEAD with y = 1 is the point the parameter's pixels ahead.
constexpr i16 FLIGHT_PLAN_MANOEUVRE = -999;
constexpr i16 FLIGHT_PLAN_LOOP = 4;
constexpr i16 FLIGHT_PLAN_TURN = 5;
constexpr i16 FLIGHT_PLAN_AHEAD = -777;

// Bytes of the controller's own saved block.
constexpr i32 MOVEBIRD_SAVED_SIZE = 756;

// The point where a flyer docks on the unit it follows (x, y, z): 1 when
// it has one. Filled by the carriers of escorts; empty, a docking flyer
// heads for the followed unit's position.
extern i32 (*MoveBird_Dock_Point)(K2Object* target, K2Object* flyer, i16* out);

struct FlightPlanEntry {
    i16 x = 0;
    i16 y = 0;
    i16 parameter = 0;
};

class MoveBird : public Movement {
  public:
    // A flyer starts at throttle 1: one curve step a tick.
    MoveBird() { speed = 1.0f; }
    ~MoveBird() override = default;

    i32 DoSL(SaveLoadManager* s) override;
    i32 MoveTo(const i16* point, i32 range, i32 mode) override;
    i32 Step() override;
    i32 SL(SaveLoadManager* s) override;
    void SetHoldAtEnd() override { holdAtEnd = 1; }
    void ClearHoldAtEnd() override { holdAtEnd = 0; }
    i32 GetHoldAtEnd() override { return holdAtEnd; }
    i32 GetPlanned() override { return planned; }
    i32 GetDockMode() override { return dockMode; }
    void SetDockMode(i32 v) override { dockMode = static_cast<u8>(v); }
    void SetEscortMode(i32 v) override { escortMode = static_cast<u8>(v); }
    i32 GetEscortMode() override { return escortMode; }
    i32 GetSegmentKind() override { return segmentKind; }
    i32 GetOneWayFlag() override { return oneWay; }
    i32 GetInManoeuvre() override { return inManoeuvre; }
    i32 GetSideStepping() override { return sideStepping; }
    i32 GetReturningParts() override { return returningParts; }
    void SetReturningParts(i32 v) override { returningParts = static_cast<u8>(v); }

    // Makes the plan to the goal.
    void PlanFlight();
    // Fills the plan from one point to another: kind 1 ordinary, 2 an
    // escort's return flight, 3 only a turn to face the point. 1 when made.
    i32 BuildFlightPlan(const i16* from, const i16* to, i32 kind);
    // Starts the next leg or manoeuvre: 0 when there is none.
    i32 NextLeg();
    // One step along the leg or manoeuvre.
    void Fly();
    // Moves 30 pixels aside when the plan ended over a hovering unit: 0
    // when the journey can end where it is.
    i32 SideStep();

    // For tests and the fuzz target: the plan and the leg.
    i32 GetPlanCount() const { return planCount; }
    const FlightPlanEntry& GetPlanEntry(i32 i) const { return plan[i]; }
    i32 GetPlanIndex() const { return planIndex; }
    i32 GetSegmentLength() const { return segmentLength; }
    i32 GetPattern() const { return pattern; }
    float GetThrottle() const { return speed; }
    float GetStepLength() const { return stepLength; }
    const BezierCurve& GetCurve() const { return curve; }

  protected:
    bool Held_By_Effects();
    void Target_Point(i16* out);
    void Refresh_Target();
    void Set_Handling();
    i32 Start_Arc_Or_Leg(const FlightPlanEntry& e);
    i32 Start_Manoeuvre(i32 kind, i32 newPattern, i32 steps);
    i32 Finish_Leg(i32 steps, const BezierPoint& p0, const BezierPoint& p1, const BezierPoint& p2,
                   const BezierPoint& p3);
    void Step_Curve(float* bankTarget);
    void Motion_Pattern(float* dx, float* dy, float* dz, float* pitchTarget, float* bankTarget);
    void Loop_Pattern(i32 n, float* dx, float* dy, float* dz, float* pitch);
    void Turn_Pattern(i32 n, float* dx, float* dy);
    void Apply_Step(float dx, float dy, float dz, float pitchTarget, float bankTarget);
    bool Own_Fields_Valid() const;

    BezierCurve curve{};
    i32 planCount = 0;
    FlightPlanEntry plan[MAX_FLIGHT_PLAN] = {};
    i32 planIndex = 0;
    u8 holdAtEnd = 0;
    i16 mode = 0;
    i16 spare = 0;
    u8 planned = 0;
    float stepLength = 0.0f;
    float cruiseThrottle = 0.0f;
    float turnRadius = 0.0f;
    float maxBank = 0.0f;
    float acceleration = 0.0f;
    u8 style = 2;
    u8 landsAtEnd = 0;
    i32 segmentKind = FLIGHT_SEGMENT_NONE;
    i32 segmentLength = 0;
    u8 onCurve = 0;
    i32 patternParameter = 0;
    float patternHeight = 0.0f;
    i32 pattern = 0;
    u8 lastLeg = 0;
    i16 origin[3] = {0, 0, 0};
    i16 sparePoint[3] = {0, 0, 0};
    float scaleDivisor = 1.0f;
    u32 lastTargetCheck = 0;
    u8 inManoeuvre = 0;
    u8 oneWay = 0;
    u8 dockMode = 0;
    u8 returningParts = 0;
    u8 escortMode = 0;
    u8 sideStepping = 0;
    float sideStepAngle = 0.0f;
    // The throttle (1 to 5 curve steps a tick) is the base's speed field.
};
