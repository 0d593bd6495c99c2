// The repaint's part in the shell: the lists emptied with every video mode,
// the battle view's limits at battle set-up, a frame after each burst of
// ticks, and the whole screen marked when the window comes back.
#include "control/repaint/repaint_shell_hooks.h"

#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"

void Install_Repaint_Shell_Hooks() {
    Shell_Hooks.ResetRefreshRegions = [](i32) {
        ResetRefreshRegions();
        return 1;
    };
    Shell_Hooks.SetScreenLimits = [](i32) {
        SetScreenLimits();
        return 1;
    };
    Shell_Hooks.RepaintFrame = [](i32) {
        RepaintFrame();
        return 1;
    };
    Shell_Hooks.Mark_Whole_Screen = [](i32) {
        AddRefreshRect(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1));
        return 1;
    };
}
