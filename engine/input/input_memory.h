// Records of the input devices (device objects, function nodes, cursor
// tables) come from the engine heap. Heap pointers lie 2 bytes past a multiple
// of 4, too loosely aligned for records with pointers and atomics, so these
// two place the record at the next 16-byte boundary inside a slightly larger
// block and keep the block's pointer just in front of it.
#pragma once

#include <cstddef>

// n bytes from the engine heap, 16-byte aligned; null when the heap has none.
void* Input_New(std::size_t n);
// Frees a block from Input_New; null is ignored.
void Input_Delete(void* record);
