/*
 * Keeps a 16-bit handle as two bytes, low first: 0x1234 becomes 0x34, 0x12.
 */
#include "engine/memory/heap_poison.h"

u16 Heap_Read_Header(const u8* header) {
    return static_cast<u16>(header[0] | header[1] << 8);
}

void Heap_Write_Header(u8* header, u16 value) {
    header[0] = static_cast<u8>(value);
    header[1] = static_cast<u8>(value >> 8);
}
