/*
 * Loads the cursor shapes into the slots of Game_Mouse, registers them with the engine mouse and
 * turns its button and wheel callbacks into entries of gCommandQueue. Until InitGameMouse has set
 * setUp, showing and hiding do nothing and SetMouseShape merely records the slot. In 2D the cursor
 * lies over a background kept in the save records, so drawing on the visible page belongs between
 * HideGameMouse and ShowGameMouse. Under a 3D driver hiding repaints what is below instead.
 */
#include "control/mouse/game_mouse.h"

#include <cstdint>
#include <new>

#include "control/command/command_queue.h"
#include "control/command/user_cmd.h"
#include "control/mouse/game_mouse_slots.h"
#include "control/repaint/refresh_regions.h"
#include "control/repaint/repaint.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/startup.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/game_services.h"
#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/files/pack.h"
#include "engine/input/mouse_api.h"
#include "engine/input/mouse_status.h"
#include "ui/panel/menu_screen.h"
#include "world/map/map_view_hooks.h"

GameMouse Game_Mouse;

namespace {

constexpr i32 ERR_SLOT_NOT_LOADED = 787123;
constexpr i32 ERR_FLIP_COPY_NOT_LOADED = 887123;
constexpr i32 ERR_MOUSE_BUFFER = 372626;
constexpr i32 ERR_SHAPE_NOT_LOADED = 173764;

GameMouse& M = Game_Mouse;

// Under page flipping each shape has a second copy for the back page.
bool Flipping() {
    return Game_3D_Active != 0;
}

bool Surface_Buffers() {
    return Get_Driver_Type() == DRIVER_DIRECT3D;
}

bool Display_Inactive() {
    return windowInactive != 0;
}

// Deletes the shapes only if the slot owns them, but clears the pointers either way, so a borrower
// keeps no pointer to a deleted shape and a second call finds nothing to delete.
void Release_Slot(GameMouseSlot& slot) {
    if (slot.owned) {
        delete slot.shape;
        delete slot.flipShape;
    }
    slot.shape = slot.flipShape = nullptr;
    slot.owned = 0;
}

// A borrowing slot shows its source's shapes without owning them, so that
// each shape is released once.
void ShareCursorShape(i32 to, i32 from) {
    const GameMouseSlot& source = M.slots[from];
    if (!source.shape) Report_System_Error(ERR_SLOT_NOT_LOADED, "[%d] is NOT LOADED", from);
    if (Flipping() && !source.flipShape)
        Report_System_Error(ERR_FLIP_COPY_NOT_LOADED, "[%d] is NOT LOADED", from);
    M.slots[to].shape = source.shape;
    M.slots[to].flipShape = source.flipShape;
    M.slots[to].owned = 0;
}

bool Load_Slots() {
    const i32 preferD3D = Game_3D_Active;
    for (i32 i = GAME_MOUSE_FIRST_SLOT; i <= GAME_MOUSE_LAST_SLOT; ++i) {
        const CursorSlotSpec& spec = Cursor_Slot_Specs[i];
        GameMouseSlot& slot = M.slots[i];
        // The colour belongs to the slot even where the shape is borrowed, so one shape can appear
        // in different tints.
        slot.r = spec.r;
        slot.g = spec.g;
        slot.b = spec.b;
        if (!spec.shape) continue;
        // A cursor pack without the shape is refused here: the loader's
        // own answer to a missing file is a fatal report.
        if (!Pack_File_Exists(spec.shape, "SHP")) return false;
        slot.shape = LoadShape(spec.shape, preferD3D);
        // Marked as owned before the checks, so that when the second copy fails to load,
        // Release_Slots still deletes the first.
        slot.owned = 1;
        if (!slot.shape) return false;
        if (Flipping()) {
            slot.flipShape = LoadShape(spec.shape, preferD3D);
            if (!slot.flipShape) return false;
        }
    }
    // Borrowing waits for a second pass because a source may have a higher number than its
    // borrower and would not be loaded yet in the first.
    for (i32 i = GAME_MOUSE_FIRST_SLOT; i <= GAME_MOUSE_LAST_SLOT; ++i)
        if (!Cursor_Slot_Specs[i].shape) ShareCursorShape(i, Cursor_Slot_Specs[i].sharedFrom);
    return true;
}

void Release_Slots() {
    for (GameMouseSlot& slot : M.slots) Release_Slot(slot);
}

// Reads every slot's shape without a check, so it may run only after Load_Slots has succeeded.
void Register_Cursors() {
    Mouse_Create_Cursors(GAME_MOUSE_SLOTS);
    for (i32 i = GAME_MOUSE_FIRST_SLOT; i <= GAME_MOUSE_LAST_SLOT; ++i) {
        Shape* shape = M.slots[i].shape;
        // The slot number travels in the user pointer. GameMouse_DrawSprite casts it back and
        // looks the shape up at each draw, which lets it pick the flip copy and the slot's colour.
        void* user = reinterpret_cast<void*>(static_cast<std::intptr_t>(i));
        Mouse_Register_Custom_Cursor(i, user, shape->boxLeft, shape->boxTop, shape->boxRight,
                                     shape->boxBottom, shape->GetFrameCount(),
                                     GameMouse_DrawSprite);
    }
}

// The ring's producers of the mouse's events.
void Push_Left_Down() {
    gCommandQueue.Push(UC_LEFT_DOWN);
}
void Push_Left_Up() {
    gCommandQueue.Push(UC_LEFT_UP);
}
void Push_Right_Down() {
    gCommandQueue.Push(UC_RIGHT_DOWN);
}
void Push_Right_Up() {
    gCommandQueue.Push(UC_RIGHT_UP);
}
void Push_Wheel() {
    gCommandQueue.PushParam(UC_WHEEL, static_cast<i16>(MouseStatus.wheel.load()));
}

void Register_Ring_Handlers() {
    Mouse_Register_Function(MOUSE_MOVE, QueueMouseMove);
    Mouse_Register_Function(MOUSE_LEFT_DOWN, Push_Left_Down);
    Mouse_Register_Function(MOUSE_LEFT_UP, Push_Left_Up);
    Mouse_Register_Function(MOUSE_RIGHT_DOWN, Push_Right_Down);
    Mouse_Register_Function(MOUSE_RIGHT_UP, Push_Right_Up);
    Mouse_Register_Function(MOUSE_WHEEL, Push_Wheel);
}

void GameMouse_Redraw() {
    // The old cursor is taken away before the engine is told of the new one; M.current already
    // holds the new slot by now.
    HideGameMouse();
    Mouse_Select_Cursor(M.current);
    ShowGameMouse();
}

}  // namespace

bool Battle_View_Active() {
    return battleRunning != 0 && !Panel_Open();
}

i32 InitGameMouse(HWND window, HINSTANCE instance) {
    Mouse_Init(instance, window, 0, 0, Screen_Width - 1, Screen_Height - 1);
    if (!Load_Slots()) {
        // Load_Slots may stop halfway, so the shapes it did load are released here; setUp is not
        // set on this path.
        Release_Slots();
        Mouse_Shutdown();
        return 0;
    }
    Register_Cursors();
    M.current = GAME_MOUSE_FIRST_SLOT;
    M.previous = 0;
    Game_Mouse_Shape = M.current;
    Mouse_Set_Cursor(M.current);
    Mouse_Set_Range(0, 0, Screen_Width - 1, Screen_Height - 1);
    Register_Ring_Handlers();
    AllocMouseBuffer();
    M.saveIndex = 0;
    // Set only once the shapes and save buffers exist, because ShowGameMouse and HideGameMouse
    // start using them as soon as it is 1.
    M.setUp = 1;
    return 1;
}

void CloseGameMouse() {
    if (!M.setUp) return;
    Mouse_Hide_Cursor();
    // The engine mouse is shut down before the shapes and buffers go, since its registered cursors
    // draw with them.
    Mouse_Shutdown();
    Release_Slots();
    FreeMouseBuffer();
    M.setUp = 0;
}

void AllocMouseBuffer() {
    // Releases the buffers of an earlier call first, so allocating again does not leak them.
    FreeMouseBuffer();
    for (CursorSaveRecord& save : M.saves) {
        save = {};
        if (Surface_Buffers()) {
            save.buffer = DD_Create_Surface(MOUSE_SAVE_SIDE, MOUSE_SAVE_SIDE);
        } else {
            save.buffer = new (std::nothrow) u16[MOUSE_SAVE_BYTES / 2];
            save.capacity = MOUSE_SAVE_BYTES / 2;
        }
        if (!save.buffer) Report_System_Error(ERR_MOUSE_BUFFER, "Can't Alloc mouse buffer\n");
    }
}

void FreeMouseBuffer() {
    for (CursorSaveRecord& save : M.saves) {
        if (!save.buffer) continue;
        // The record itself tells how it was allocated: capacity is 0 for a surface and 4096 (8192
        // / 2, or 64 x 64 pixels) for an array. The release thus stays right even if the driver
        // type has changed since.
        if (save.capacity == 0)
            DD_Release_Surface(static_cast<IDirectDrawSurface4*>(save.buffer));
        else
            delete[] static_cast<u16*>(save.buffer);
        save = {};
    }
}

// Returns the slot being replaced when the shape changes, and the older previous slot when it does
// not. Right after InitGameMouse, asking for slot 1 returns 0, which is not a valid slot to pass
// back; asking for slot 3 returns 1.
i32 GameMouse::SetMouseShape(i32 slot) {
    const i32 before = previous;
    if (slot == current || Display_Inactive()) {
        Game_Mouse_Shape = current;
        return before;
    }
    if (slot < GAME_MOUSE_FIRST_SLOT || slot > GAME_MOUSE_LAST_SLOT)
        Report_System_Error(ERR_SHAPE_NOT_LOADED, "SetMouseShape: slot %d", slot);
    // Without the cursor set up there is nothing to draw; the slot is kept
    // for when there is.
    if (setUp && (!slots[current].shape || !slots[slot].shape))
        Report_System_Error(ERR_SHAPE_NOT_LOADED, "SetMouseShape: slot %d", slot);
    previous = current;
    current = slot;
    Game_Mouse_Shape = current;
    if (setUp) GameMouse_Redraw();
    return previous;
}

i32 ShowGameMouse() {
    if (Display_Inactive() || !M.setUp) return 1;
    if (Game_3D_Active) {
        GameMouse_DrawSprite(1, MouseStatus.x, MouseStatus.y, M.current - 1,
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(M.current)),
                             Mouse_Get_Anim_Frame());
    } else {
        Mouse_Draw_Cursor(&M.saves[M.saveIndex]);
    }
    return 1;
}

i32 HideGameMouse() {
    if (Display_Inactive() || !M.setUp) return 1;
    if (!Game_3D_Active) {
        Mouse_Erase_Cursor(&M.saves[M.saveIndex]);
    } else if (battleRunning) {
        // The battle stays on the screen under a board opened over it: the
        // scene is repainted, not the board alone.
        if (!RepaintInProgress) RepaintRect();
    } else {
        Repaint_Cursor_Area();
    }
    return 1;
}
