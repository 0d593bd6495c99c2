// The cursor's saved part: two words that are always zero, the current
// slot, then the placement cursor.
#include "control/mouse/game_mouse.h"
#include "control/place/place_cursor.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "world/map/map_view_hooks.h"

namespace {
constexpr i32 ERR_PLACE_CURSOR_PART = 896123;
}  // namespace

i32 SLGameGmMouseVar(SaveLoadManager* s) {
    u32 zero0 = 0, zero1 = 0;
    i32 slot = Game_Mouse.current;
    if (!s->SL4(&zero0) || !s->SL4(&zero1) || !s->SL4(&slot)) return 0;
    if (s->IsLoading()) {
        if (zero0 != 0 || zero1 != 0) return 0;
        if (slot < GAME_MOUSE_FIRST_SLOT || slot > GAME_MOUSE_LAST_SLOT) return 0;
    }
    if (!Place_Cursor.SL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(ERR_PLACE_CURSOR_PART, "SLGameGmMouseVar ERROR0");
    }
    // Restored without drawing: the next frame shows it.
    if (s->IsLoading()) {
        Game_Mouse.current = slot;
        Game_Mouse_Shape = slot;
    }
    return 1;
}
