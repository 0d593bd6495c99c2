// What the toolkit needs of the battle interface below the screens: the
// command ring, the refresh lists, the game cursor, the help balloon and
// sound. control/ fills these at start-up. Empty, a query answers nothing
// (no rectangles, no record, no balloon) and an action does nothing.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct InputEvent;

// Drains the ring: 0 when it ran empty.
using InputExecutor = i32 (*)();

struct UiHooks {
    // Refresh regions: add a rectangle (packed corners); the list being
    // repainted (its entries and box); the pending list's count; merging
    // and swapping the pair (3D drivers); emptying the pending list and the
    // refresh count.
    i32 (*addRefreshRect)(u32 a, u32 b) = nullptr;
    i32 (*refreshRectCount)() = nullptr;
    void (*refreshRect)(i32 i, u32* a, u32* b) = nullptr;
    void (*repaintBox)(u32* min, u32* max) = nullptr;
    i32 (*pendingCount)() = nullptr;
    void (*mergeRefreshLists)() = nullptr;
    void (*swapRefreshLists)() = nullptr;
    void (*emptyPendingList)() = nullptr;
    // A private list made both current and pending for the cursor's
    // repaint, and the lists put back after it.
    void (*pushPrivateList)() = nullptr;
    void (*popPrivateList)() = nullptr;
    // The command ring: the next record (0 when none); its executor; reset
    // between routes (disable, empty with the pointer state, enable); the
    // pending pointer movements.
    i32 (*popInput)(InputEvent* out) = nullptr;
    InputExecutor (*executor)() = nullptr;
    void (*setExecutor)(InputExecutor fn) = nullptr;
    void (*disableRing)() = nullptr;
    void (*enableRing)() = nullptr;
    void (*resetRing)() = nullptr;
    void (*clearPendingMoves)() = nullptr;
    // The mouse: its position; the game cursor.
    void (*mousePosition)(i32* x, i32* y) = nullptr;
    void (*setCursorPosition)(i32 x, i32 y) = nullptr;
    void (*showGameMouse)() = nullptr;
    void (*hideGameMouse)() = nullptr;
    void (*animateCursor)() = nullptr;
    void (*dirtyMouseRect)() = nullptr;
    void (*gameMousePreFlip)() = nullptr;
    void (*gameMousePostFlip)() = nullptr;
    // The drag-selection rectangle (3D drivers).
    void (*dragSelectRefresh)() = nullptr;
    // The help balloon (none outside the battle interface).
    i32 (*balloonPresent)() = nullptr;
    void (*balloonSetText)(i32 x, i32 y, u16 parameter, u16 length, const char* text, u8 flags,
                           std::intptr_t value) = nullptr;
    void (*balloonHide)() = nullptr;
    void (*balloonDraw)(u32 min, u32 max) = nullptr;
    // Sound effects by id.
    void (*playSound)(i32 id) = nullptr;
};
extern UiHooks Ui_Hooks;

i32 UI_AddRefreshRect(u32 a, u32 b);
i32 UI_RefreshRectCount();
void UI_RefreshRect(i32 i, u32* a, u32* b);
void UI_MousePosition(i32* x, i32* y);
void UI_PlaySound(i32 id);
