// The motion cache's part in the outer loop: reset before each game, the
// load lock before a battle, the scratch block and the tables at the end.
#include "units/motion/motion_shell_hooks.h"

#include "core/shell/shell_hooks.h"
#include "units/motion/motion_cache.h"

void Install_Motion_Shell_Hooks() {
    Shell_Hooks.Reset_Motion_Globals = [](i32) {
        Reset_Motion_Globals();
        return 1;
    };
    Shell_Hooks.Lock_Motion_Loading = [](i32) { return Lock_Motion_Loading(); };
    Shell_Hooks.Free_Motion_Scratch = [](i32) {
        Free_Motion_Scratch();
        return 1;
    };
    Shell_Hooks.Free_All_Motions = [](i32) {
        Free_All_Motions();
        return 1;
    };
}
