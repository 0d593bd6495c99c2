// Saving and loading the projectile paths: the base fields, then each
// path's own. A failing stream is fatal, as for every controller.
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/move/move_projectiles.h"

i32 MoveParabola::DoSL(SaveLoadManager* s) {
    return s->SL2(&arcSteps) && s->SL4(&arcCoefficient) && s->SL4(&baselineY) &&
           s->SL4(&previousX) && s->SL4(&previousY);
}

i32 MoveParabola::SL(SaveLoadManager* s) {
    if (!Movement::DoSL(s)) Report_System_Error(1523980, "MoveParabola::SL ERROR0");
    if (!DoSL(s)) Report_System_Error(1523981, "MoveParabola::SL ERROR1");
    return 1;
}

i32 MoveFreeSine::DoSL(SaveLoadManager* s) {
    return s->SL4(&seed) && s->SL4(&accumulator) && s->SL4(&degreesPerStep);
}

i32 MoveFreeSine::SL(SaveLoadManager* s) {
    if (!Movement::DoSL(s)) Report_System_Error(892132, "MoveFreeSine::SL ERROR0");
    if (!DoSL(s)) Report_System_Error(892131, "MoveFreeSine::SL ERROR1");
    return 1;
}

i32 MoveChase::DoSL(SaveLoadManager* s) {
    return s->SL1(&spare) && s->SL2(&lastDx) && s->SL2(&lastDy) && s->SL2(&climb) &&
           s->SL1(&turnMode) && s->SL1(&phase) && s->SL4(&stepCount) && s->SL4(&chaseHeading) &&
           s->SL4(&loopReference) && s->SL4(&chaseSpeed) && s->SL4(&startHeight) &&
           s->SL4(&sideValue);
}

i32 MoveChase::SL(SaveLoadManager* s) {
    if (!Movement::DoSL(s)) Report_System_Error(1523990, "MoveChase::SL ERROR0");
    if (!DoSL(s)) Report_System_Error(1523991, "MoveChase::SL ERROR1");
    return 1;
}
