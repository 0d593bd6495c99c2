/*
 * Saves or loads the drag state through a copy, so a failed transfer or a flag other than 0 or 1
 * leaves Drag_Select as it was.
 */
#include "control/mouse/drag_select.h"
#include "core/save/save_load_manager.h"

namespace {
bool Is_Flag(i32 v) {
    return v == 0 || v == 1;
}
}  // namespace

i32 SLDragSelectVar(SaveLoadManager* s) {
    DragSelectState d = Drag_Select;
    if (!s->SL4(&d.start) || !s->SL4(&d.current) || !s->SL4(&d.active) || !s->SL4(&d.changed) ||
        !s->SL4(&d.armed) || !s->SL4(&d.press))
        return 0;
    if (!s->IsLoading()) return 1;
    if (!Is_Flag(d.active) || !Is_Flag(d.changed) || !Is_Flag(d.armed)) return 0;
    Drag_Select = d;
    return 1;
}
