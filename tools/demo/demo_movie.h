// The demo's intro movie "CINE.BIK": five seconds of its own animation and
// a tone, 320 x 240 at 15 frames a second.
#pragma once

#include <string>

constexpr const char DEMO_INTRO_MOVIE[] = "CINE.BIK";

// Writes the intro into the installation folder; true when written, and
// true without a file when this build cannot write movies (the game then
// finds no intro).
bool Write_Demo_Intro(const std::string& dir, std::string* error);
