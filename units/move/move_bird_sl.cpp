// Saving and loading a flying controller: the base fields, then its own
// 756 bytes in their fixed order. A damaged plan count, plan index or curve
// step fails the load instead of sending the flyer outside its plan.
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/move/move_bird.h"

namespace {
i32 SL_Plan(SaveLoadManager* s, FlightPlanEntry* plan) {
    for (i32 i = 0; i < MAX_FLIGHT_PLAN; ++i)
        if (!s->SL2(&plan[i].x) || !s->SL2(&plan[i].y) || !s->SL2(&plan[i].parameter)) return 0;
    return 1;
}

i32 SL_Point3(SaveLoadManager* s, i16* p) {
    return s->SL2(&p[0]) && s->SL2(&p[1]) && s->SL2(&p[2]);
}
}  // namespace

i32 MoveBird::DoSL(SaveLoadManager* s) {
    if (!curve.SL(s) || !s->SL4(&planCount) || !SL_Plan(s, plan) || !s->SL4(&planIndex) ||
        !s->SL1(&holdAtEnd) || !s->SL2(&mode) || !s->SL2(&spare) || !s->SL1(&planned) ||
        !s->SL4(&stepLength) || !s->SL4(&cruiseThrottle) || !s->SL4(&turnRadius) ||
        !s->SL4(&maxBank) || !s->SL4(&acceleration) || !s->SL1(&style) || !s->SL1(&landsAtEnd) ||
        !s->SL4(&segmentKind) || !s->SL4(&segmentLength) || !s->SL1(&onCurve) ||
        !s->SL4(&patternParameter) || !s->SL4(&patternHeight) || !s->SL4(&pattern) ||
        !s->SL1(&lastLeg) || !SL_Point3(s, origin) || !SL_Point3(s, sparePoint) ||
        !s->SL4(&scaleDivisor) || !s->SL4(&lastTargetCheck) || !s->SL1(&inManoeuvre) ||
        !s->SL1(&oneWay) || !s->SL1(&dockMode) || !s->SL1(&returningParts) ||
        !s->SL1(&escortMode) || !s->SL1(&sideStepping) || !s->SL4(&sideStepAngle))
        return 0;
    return 1;
}

// The plan is read only below its count and the curve steps only up to
// its own count; a step past it would never reach the end point.
bool MoveBird::Own_Fields_Valid() const {
    return planCount >= 0 && planCount <= MAX_FLIGHT_PLAN && planIndex >= 0 &&
           planIndex <= MAX_FLIGHT_PLAN && curve.GetCount() >= 0 && curve.GetStep() >= 0 &&
           curve.GetStep() <= curve.GetCount();
}

// A block read from a file that is cut short or holds a damaged plan or
// curve fails the load; a running controller that cannot save is a broken
// invariant.
i32 MoveBird::SL(SaveLoadManager* s) {
    const i32 id = owner ? owner->ID() : 0;
    if (!Movement::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(4382398, "MoveBird::SL ERROR0[%d]", id);
    }
    if (!DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(4382392, "MoveBird::SL ERROR1[%d]", id);
    }
    return !s->IsLoading() || Own_Fields_Valid() ? 1 : 0;
}
