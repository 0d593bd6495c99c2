// torv-sim's view of the battle: the game's repaint of the battle screen for
// the local team 0, in a window or without one. It only reads the battle,
// so a run with it gives the same digests as one without.
#pragma once

#include <cstdio>
#include <string>

#include "platform/screen_capture.h"

constexpr int SIM_VIEW_MODE = 5;  // 800 x 600
constexpr unsigned SIM_VIEW_TICK_MS = 1000 / 24;

// Opens the display in the battle's screen mode before the game's data
// loads (the shapes are made for its renderer): a window, or without one
// (headless) for pictures. False with the reason on err.
bool Sim_View_Open(bool window, std::FILE* err);
// The battle has started: the repaint's limits and lists, a first frame.
void Sim_View_Start();
// What a frame does beside the window's messages and wait: the mouse's
// map point and edge or key scrolling, and a repaint. The drawing keeps
// some of the player's interface going (the drag frame follows the pointer
// as it is drawn), so a view without a window takes the step each tick too.
void Sim_View_Step();
// One frame in the window after a tick: its messages, Sim_View_Step, then
// the wait that keeps 24 ticks a second. False once the window was closed.
bool Sim_View_Frame();
// Repaints the screen and reads it back; false when there is none.
bool Sim_View_Picture(ScreenPicture* out);
bool Sim_View_Write_Png(const std::string& path, std::FILE* err);
void Sim_View_Close();
