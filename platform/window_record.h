// The record behind a window handle, for the window layer and its backends.
#pragma once

#include "platform/window.h"

struct PlatformWindow {
    int showCommand = SW_HIDE;
};
