// Saving and loading the projectile paths: the base fields, then each
// path's own. A block read from a file that fails fails the load; a running
// path that cannot save is a broken invariant.
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/move/move_projectiles.h"

namespace {
// The fatal reports of one path's save, of its base part and its own.
struct PathReports {
    i32 baseCode;
    const char* baseText;
    i32 ownCode;
    const char* ownText;
};

// The base fields, then the path's own: 0 when a load fails.
template <class Path>
i32 SL_Path(Path* m, SaveLoadManager* s, const PathReports& r) {
    if (!m->Movement::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(r.baseCode, "%s", r.baseText);
    }
    if (!m->DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(r.ownCode, "%s", r.ownText);
    }
    return 1;
}

const PathReports PARABOLA_REPORTS{1523980, "MoveParabola::SL ERROR0", 1523981,
                                   "MoveParabola::SL ERROR1"};
const PathReports FREE_SINE_REPORTS{892132, "MoveFreeSine::SL ERROR0", 892131,
                                    "MoveFreeSine::SL ERROR1"};
const PathReports CHASE_REPORTS{1523990, "MoveChase::SL ERROR0", 1523991, "MoveChase::SL ERROR1"};
}  // namespace

i32 MoveParabola::DoSL(SaveLoadManager* s) {
    return s->SL2(&arcSteps) && s->SL4(&arcCoefficient) && s->SL4(&baselineY) &&
           s->SL4(&previousX) && s->SL4(&previousY);
}

i32 MoveParabola::SL(SaveLoadManager* s) {
    return SL_Path(this, s, PARABOLA_REPORTS);
}

i32 MoveFreeSine::DoSL(SaveLoadManager* s) {
    return s->SL4(&seed) && s->SL4(&accumulator) && s->SL4(&degreesPerStep);
}

i32 MoveFreeSine::SL(SaveLoadManager* s) {
    return SL_Path(this, s, FREE_SINE_REPORTS);
}

i32 MoveChase::DoSL(SaveLoadManager* s) {
    return s->SL1(&spare) && s->SL2(&lastDx) && s->SL2(&lastDy) && s->SL2(&climb) &&
           s->SL1(&turnMode) && s->SL1(&phase) && s->SL4(&stepCount) && s->SL4(&chaseHeading) &&
           s->SL4(&loopReference) && s->SL4(&chaseSpeed) && s->SL4(&startHeight) &&
           s->SL4(&sideValue) && stepCount >= 0 && stepCount <= GIVE_UP_STEPS;
}

i32 MoveChase::SL(SaveLoadManager* s) {
    return SL_Path(this, s, CHASE_REPORTS);
}
