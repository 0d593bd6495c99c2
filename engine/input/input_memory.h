// Records of the input devices (device objects, function nodes, cursor
// tables, record buffers) come from the engine heap.
#pragma once

#include <cstddef>

// n bytes from the engine heap; null for a size the heap cannot name.
void* Input_New(std::size_t n);
// Frees a block from Input_New; null is ignored.
void Input_Delete(void* record);
