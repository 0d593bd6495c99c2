// The memory-only backend: no real window; page 0 stays in memory, where
// tests read it (platform/screen_capture.h).
#pragma once

#include "platform/backend.h"

PlatformBackend* Create_Headless_Backend();
