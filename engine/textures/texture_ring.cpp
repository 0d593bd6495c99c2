/*
 * Links the resident textures into a circular list through their own ringNext and ringPrev.
 * Following ringNext leads from newer to older and from the oldest back to the newest, so the
 * oldest is found at head->ringPrev without a walk.
 */
#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "engine/textures/texture_memory.h"

void Tex_Ring_Insert(Texture** head, Texture* texture) {
    Texture* newest = *head;
    if (!newest) {
        texture->ringNext = texture->ringPrev = texture;
    } else {
        // Inserting A, B, then C makes C the head, with ringNext running C, B, A, C and C's
        // ringPrev being A.
        Texture* oldest = newest->ringPrev;
        texture->ringNext = newest;
        texture->ringPrev = oldest;
        oldest->ringNext = texture;
        newest->ringPrev = texture;
    }
    *head = texture;
}

void Tex_Ring_Remove(Texture** head, Texture* texture) {
    if (texture->ringNext == texture) {
        *head = nullptr;
    } else {
        texture->ringPrev->ringNext = texture->ringNext;
        texture->ringNext->ringPrev = texture->ringPrev;
        if (*head == texture) *head = texture->ringNext;
    }
    texture->ringNext = texture->ringPrev = nullptr;
}

Texture* Tex_Ring_Oldest(Texture* head) {
    return head ? head->ringPrev : nullptr;
}

void Tex_Free_Copy(Texture* texture) {
    Driver_Table.Drv_Free_Texture(texture->driverCopy);
    texture->driverCopy = nullptr;
}
