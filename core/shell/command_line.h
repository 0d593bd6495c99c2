// The command line: a TCP/IP game to host or join, an online arena hall to
// enter, and the code page of the fonts.
#pragma once

#include "platform/types.h"

struct CmdLineStart {
    i32 netStart;  // a TCP/IP game was asked for; stays set after it
    i32 hostGame;
    i32 joinGame;
    i32 arenaHall;
    const char* address;  // the host (join) or the server (arena hall)
    const char* playerId;
    const char* mapFile;  // null when only the player id was given
    i32 quitMessage;      // show the global message text at the end
};
extern CmdLineStart Cmd_Line_Start;

// The first argument, the font face under code page 874 (null when none).
extern const char* Cmd_Line_Font_Face;

// Reads the arguments after the program name (they must outlive the game).
// 1; 0 after showing the box of a bad network option.
i32 Parse_Command_Line(int argc, char** argv);
