// The backend with a real window, through SDL2.
#pragma once

#include "platform/backend.h"

// Null when SDL's video system cannot start (no display reachable).
PlatformBackend* Create_Sdl2_Backend();
