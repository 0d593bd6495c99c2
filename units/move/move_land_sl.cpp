// Saving and loading a ground controller: the base fields, then its own in
// their fixed order. A loaded route, segment or flag buffer must fit its
// hundred entries and its indexes must stay inside them; anything else
// fails the load.
#include <cmath>

#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/move/move_land.h"

namespace {
i32 SL_Flags(SaveLoadManager* s, PathFlags* f) {
    return s->SLBytes(f->bytes, PATH_FLAGS_SIZE) && s->SL4(&f->size);
}

bool Count_Valid(i32 n) {
    return n >= 0 && n <= MAX_ROUTE_POINTS;
}

// An index stays within the lists' room. The walk reads a point only below
// the count, and its segment index passes the count after a plan that found
// no segment (count 0, index 1), a state a saved game must bring back.
bool Index_Valid(i32 index) {
    return index >= 0 && index <= MAX_ROUTE_POINTS;
}
}  // namespace

// Only the ground controller's own fields; SL brings the base ones first.
i32 MoveLand::DoSL(SaveLoadManager* s) {
    if (!s->SL4(&routeCount) || !s->SLBytes(route, sizeof route) || !s->SL4(&routeIndex) ||
        !SL_Flags(s, &routeFlags) || !s->SL4(&segmentCount) ||
        !s->SLBytes(segment, sizeof segment) || !s->SL4(&segmentIndex) ||
        !SL_Flags(s, &segmentFlags) || !s->SL2(&waypointX) || !s->SL2(&waypointY) ||
        !s->SL2(&destX) || !s->SL2(&destY) || !s->SL2(&destZ) || !s->SL2(&blockedCount) ||
        !s->SL1(&failCount) || !s->SL1(&segmentRePlans) || !s->SL1(&spare) ||
        !s->SL1(&freeSpotTries) || !s->SL4(&lastTargetCheck) || !s->SL4(&lastRePlan) ||
        !s->SL1(&holdAtEnd) || !s->SL1(&flags) || !s->SL2(&mode) || !s->SL2(&spareWord) ||
        !s->SL1(&rePlan) || !s->SL1(&planned) || !s->SL1(&targetNoBlock) ||
        !s->SL1(&useRidePoint) || !s->SL1(&groupMode) || !s->SL1(&movingBlock))
        return 0;
    if (!s->IsLoading()) return 1;
    // A turn in progress started from the exact position, which does not
    // change while the unit turns: its heading comes back the same.
    if (turning) desiredHeading = Game_Atan2(waypointY - y, waypointX - x);
    return Own_Fields_Valid();
}

bool MoveLand::Own_Fields_Valid() const {
    return Count_Valid(routeCount) && Count_Valid(segmentCount) && Index_Valid(routeIndex) &&
           Index_Valid(segmentIndex) && Count_Valid(routeFlags.size) &&
           Count_Valid(segmentFlags.size);
}

i32 MoveLand::SL(SaveLoadManager* s) {
    const i32 id = owner ? owner->ID() : 0;
    // A block read from a file that the controller refuses fails the load;
    // a running controller that cannot save is a broken invariant.
    if (!Movement::DoSL(s)) {
        if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
        Report_System_Error(71823, "MoveLand::SL ERROR0[%d]", id);
    }
    if (!DoSL(s)) {
        if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
        Report_System_Error(231823, "MoveLand::SL ERROR1[%d]", id);
    }
    return 1;
}
