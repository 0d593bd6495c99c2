/*
 * Passes both calls straight to the heap's pointer interface, arena handling included.
 */
#include "engine/memory/game_alloc.h"

#include "engine/memory/heap.h"

void* Game_New(u32 n) {
    return New_Mem(n);
}

void Game_Delete(void* block) {
    Free_Mem(block);
}
