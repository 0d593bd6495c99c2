// A private X server (Xvfb) for the tests that open real windows.
#pragma once

#include <sys/types.h>

// Whether a program is on the PATH.
bool Have_Program(const char* program);

// Starts Xvfb on a free display with one screen of width x height x 24;
// its display number (and *pid), or -1.
int Start_Xvfb(pid_t* pid, int width, int height);
