#include "core/defs/data_hooks.h"

DataLoadHooks Data_Load_Hooks;
MotionHooks Motion_Hooks;

i32 Draw_Progress(i32 percent) {
    return Data_Load_Hooks.drawProgress ? Data_Load_Hooks.drawProgress(percent) : 0;
}
