/*
 * Forwards calls to one shared table of hooks, testing the pointer each time.
 */
#include "ui/ui_hooks.h"

UiHooks Ui_Hooks;

i32 UI_AddRefreshRect(u32 a, u32 b) {
    return Ui_Hooks.addRefreshRect ? Ui_Hooks.addRefreshRect(a, b) : 0;
}

i32 UI_RefreshRectCount() {
    return Ui_Hooks.refreshRectCount ? Ui_Hooks.refreshRectCount() : 0;
}

void UI_RefreshRect(i32 i, u32* a, u32* b) {
    *a = *b = 0;
    // The outputs are zeroed beforehand, so without a hook the caller reads 0 and no stale values.
    if (Ui_Hooks.refreshRect) Ui_Hooks.refreshRect(i, a, b);
}

void UI_MousePosition(i32* x, i32* y) {
    *x = *y = 0;
    if (Ui_Hooks.mousePosition) Ui_Hooks.mousePosition(x, y);
}

void UI_PlaySound(i32 id) {
    if (Ui_Hooks.playSound) Ui_Hooks.playSound(id);
}
