#include "ai/buildai/build_ai_make.h"

// Stand-ins until the production requests land: nothing is ordered.
i32 BuildAI_MakeItem(i32, i32, TeamRecord*, i32, UnitContainer*, i32* reason, i32* detail,
                     i32* extra) {
    *reason = BUILD_AI_NO_REASON;
    *detail = 0;
    *extra = 0;
    return 0;
}
i32 BuildAI_Make(i32, i32, TeamRecord*, i32, UnitContainer*, i32* extra) {
    *extra = 0;
    return 0;
}
i32 BuildAI_PickBaseForBuilding(i32, TeamRecord*, i16*) {
    return -1;
}
i32 BuildAI_CountWorkingOn(TeamRecord*, i32) {
    return 0;
}
