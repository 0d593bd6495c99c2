// The key script of a headless test run of the game (TORV_SCRIPT=FILE): at
// each pass of the front end's and the battle's loops, the next step's key
// is pressed and released, or its point clicked, once its screen has been
// open for its wait (a repeating step again each second until its screen
// closes). The script reads its own clock, not the game's, and feeds the
// input devices past the seam: a recorded run replays without it.
// Its orders are given after the passes of their ticks, and its desync
// made before the pass of its tick, as torv-sim --net does both.
// TORV_SCRIPT_HOLD=FILE: while that file exists no step is taken (the
// screen's wait counts from when it is gone); orders and the desync go on.
#pragma once

#include <cstdio>
#include <vector>

#include "tools/formats/key_script.h"

// Reads TORV_SCRIPT and sets the script up (after the game's hooks are
// installed, before the game starts). False with the reason on err for a
// script that cannot be read.
bool Play_Script_Start(std::FILE* err);
// Runs these steps, whatever the environment says.
void Play_Script_Begin(std::vector<KeyScriptStep> steps);
// The steps not yet taken, less orders and the desync.
std::size_t Play_Script_Left();
// No step is taken while ready (when given) says no: a test holds the
// script until it has looked at what the last step brought about.
void Play_Script_Wait_For(bool (*ready)());
// Moves the pointer to the point the way a click step does (along x, then
// along y), without the click.
void Play_Script_Move_Pointer(i32 x, i32 y);
