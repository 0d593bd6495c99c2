// What the work orders ask of the code above the units. Empty, no research
// belongs to the selected unit's kind.
#pragma once

#include "platform/types.h"

struct WorkHooks {
    // Whether the research belongs to the kind of the first selected unit.
    i32 (*isResearchOfSelectedUnit)(i32 id) = nullptr;
};
extern WorkHooks Work_Hooks;
