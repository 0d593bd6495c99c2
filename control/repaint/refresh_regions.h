// The screen's refresh regions: the pair of refresh lists, which of them
// collects new rectangles (the add list) and which one the layers draw
// (the repaint list), the screen clip and the battle view's limits.
//
// The refresh-request count is the shell's TicksSinceDraw: every logic tick
// and scroll step adds one, every reported change adds one, and the frame
// loop draws a frame while it is non-zero.
#pragma once

#include "control/repaint/refresh_list.h"
#include "world/map/map_draw_view.h"

// The two lists used alternately with page flipping; without it list 0
// serves as both.
extern RefreshList RefreshLists[2];
// Which list of the pair is the add list (with page flipping).
extern i32 RefreshPage;
extern RefreshList* AddList;
extern RefreshList* RepaintList;
// (0, 0) to (video width - 1, video height - 1).
extern u32 ScreenClipMin;
extern u32 ScreenClipMax;
// 1 while RepaintFrame runs.
extern i32 RepaintInProgress;

// Sorts the corners per axis, clips to the screen and adds the rest to the
// add list with one refresh request; 0 (and nothing changed) when nothing
// is left on the screen.
i32 AddRefreshRect(u32 a, u32 b);
// Empties the pair and takes the screen clip from the current video mode.
void ResetRefreshRegions();
// The battle view's limits from the battle's screen size.
void SetScreenLimits();
// One refresh request without a rectangle (for changes inside the battle
// view, which every frame repaints).
void CountRefresh();
// Entry i of the repaint list.
const RefreshRect* GetRefreshRect(i32 i);
i32 GetRefreshRectCount();
