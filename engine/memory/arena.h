// Memory arenas: large heap blocks handed out by advancing a pointer and
// freed only as a whole.
#pragma once

#include "platform/types.h"

constexpr int MAX_ARENAS = 10;

i32 Arena_Create(i32 n, i32 size);
void* Arena_Alloc(u32 bytes);
i32 Arena_Free(i32 n);
i32 Arena_Free_All();
i32 Arena_Enable(i32 flag);
i32 Arena_Select(i32 n);
i32 Arena_Count();
i32 Arena_Get_Current();
i32 Arena_Is_Enabled();
i32 Arena_Contains(i32 ignored, const void* pointer);
