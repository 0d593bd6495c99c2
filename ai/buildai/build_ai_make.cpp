#include "ai/buildai/build_ai_make.h"

i32 BuildAI_MakeItem(i32, i32, TeamRecord*, i32, UnitContainer*, i32* reason, i32* detail,
                     i32* extra) {
    *reason = BUILD_AI_NO_REASON;
    *detail = 0;
    *extra = 0;
    return 0;
}
