// The program's entry: one running copy, the installation values, the
// command line, the start of every system, the outer loop and the release
// of everything in a fixed order.
#pragma once

#include "platform/window.h"

// Start-up stages: each flag says what its stage created, so that shutdown
// undoes exactly that.
extern i32 engineStarted;
extern i32 displayCreated;
extern i32 winsockStarted;
extern i32 keyboardStarted;
extern i32 gameArenaCreated;
extern i32 gameMouseCreated;
extern i32 programRunning;

extern HWND Game_Window;
// Whether a 3D driver is active and has paletted textures (cursor, drawing).
extern i32 Game_3D_Active;
extern i32 Game_Paletted_Textures;

constexpr const char GAME_MUTEX_NAME[] = "torv ashfall";
constexpr const char GAME_WINDOW_TITLE[] = "TORV EMBERLINE";
constexpr const char INSTALL_KEY[] = "SOFTWARE\\Halvern Interactive\\Kestrava 2";

// The quit message's wParam after a normal end. A refused or failed start
// gives a non-zero status, so that whoever started the game sees it failed.
constexpr int START_FAILED = 1;
int WinMain(HINSTANCE instance, HINSTANCE previous, int argc, char** argv, int show);

i32 Init_System(HINSTANCE instance, HWND* window);
i32 Init_Game_Resources(HINSTANCE instance, HWND window);
i32 InitGameData();
void Shutdown_System();
void FreeGameData();
void Free_Game_Resources();

i32 Check_Installed();
i32 WriteInstallRegistry();

const char* Get_Intro_Movie_Name();

// Light effects: the ambient level and the two flags the 3D lighting and the
// options screen read.
extern float Light_Ambient;
extern i32 Light_Flag_Shading;
extern i32 Light_Flag_Dynamic;
i32 Set_Light_Effects(i32 on);
