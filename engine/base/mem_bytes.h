// The library's byte helpers that text drawing and glyph rendering use.
#pragma once

#include "platform/types.h"

// Moves count bytes between blocks that may overlap; returns count.
u32 Mem_Move(void* destination, const void* source, u32 count);

// Every destination byte that is 0 takes the source byte; returns count.
u32 Copy_Bytes_If_Zero(void* destination, const void* source, u32 count);
