// The game's mouse cursor over the engine mouse: twenty cursor shapes from
// the cursor pack, the current one, its drawing (a software cursor with a
// saved background in 2D, a tinted sprite drawn with each frame under a 3D
// driver), its animation and its part around page flips.
#pragma once

#include "engine/input/mouse.h"
#include "platform/window.h"

class SaveLoadManager;
class Shape;
struct Task;

constexpr i32 GAME_MOUSE_SLOTS = 21;
constexpr i32 GAME_MOUSE_FIRST_SLOT = 1;
constexpr i32 GAME_MOUSE_LAST_SLOT = 20;
// Each background save buffer: 64 x 64 pixels of 16 bits.
constexpr i32 MOUSE_SAVE_SIDE = 64;
constexpr i32 MOUSE_SAVE_BYTES = 8192;
constexpr i32 JOB_GAME_MOUSE = 3000;

struct GameMouseSlot {
    Shape* shape = nullptr;
    // The same shape again, drawn while a page flip is being prepared.
    Shape* flipShape = nullptr;
    // 0 for a slot that borrows another slot's shapes.
    i32 owned = 0;
    u8 r = 255, g = 255, b = 255;
};

struct GameMouse {
    // The previous slot; no change while the slot is current or the window
    // has no focus.
    i32 SetMouseShape(i32 slot);

    GameMouseSlot slots[GAME_MOUSE_SLOTS];
    i32 current = GAME_MOUSE_FIRST_SLOT;
    i32 previous = 0;
    Task* task = nullptr;
    CursorSaveRecord saves[2] = {};
    i32 saveIndex = 0;
    // The screen rectangle of the last sprite-drawn cursor (packed corners).
    u32 rectMin = 0, rectMax = 0;
    i32 inFlip = 0;
    i32 setUp = 0;
};
extern GameMouse Game_Mouse;

i32 InitGameMouse(HWND window, HINSTANCE instance);
void CloseGameMouse();
void AllocMouseBuffer();
void FreeMouseBuffer();
i32 ShowGameMouse();
i32 HideGameMouse();
// The engine's draw function of every game cursor (user: the slot).
void GameMouse_DrawSprite(i32 mode, i32 x, i32 y, i32 index, void* user, i32 frame);
void GameMouse_PreFlip();
void GameMouse_PostFlip();
void Dirty_Mouse_Rect();
void GetCursorRect(u32* min, u32* max);
// Advances a cursor of several frames.
void GameMouse_Animate();
i32 GameMouseJob(Task* task);
i32 StartGameMouseTask();
i32 StopGameMouseTask();
i32 SLGameGmMouseVar(SaveLoadManager* s);

// Whether the battle view is the screen being shown.
bool Battle_View_Active();
