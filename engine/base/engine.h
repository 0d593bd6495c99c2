// Starting and stopping the engine library.
#pragma once

#include "platform/types.h"

// Creates the handle heap and starts the frame clock; 1 on success.
i32 Engine_Init(u32* totalHeapBytes, u32 heapMinKB, u32 heapMaxKB, u32 handleCount, u32 reserved,
                u32 fps, u32 ignored);
void Engine_Shutdown();
