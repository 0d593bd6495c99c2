// Texture-memory managers of the 3D drivers. Each keeps its resident
// textures in a ring ordered by load time (the head is the newest) and evicts
// the oldest first when a new texture does not fit. The Glide and software
// managers also place every texture in their address range, filled as a
// circular buffer; Direct3D places textures itself, and its manager evicts
// only when a driver texture cannot be created.
#pragma once

#include "platform/types.h"

class Texture;

// The state of an address manager.
struct TexMemAddress {
    i32 low = 0;  // the memory runs from low up to high (high itself unused)
    i32 high = 0;
    Texture* head = nullptr;  // newest resident texture
    i32 tail = 0;             // end of the newest texture's bytes
    i32 top = 0;              // end of the free space: the start of the oldest texture
    i32 windowStart = 0;      // the free block the next texture goes into
    i32 windowSize = 0;
};

extern TexMemAddress Glide_Tex_Mem;
extern TexMemAddress Soft3D_Tex_Mem;
// The Direct3D manager's newest resident texture.
extern Texture* D3D_Tex_Ring;

// Glide textures do not cross these boundaries of the board's memory.
constexpr i32 GLIDE_TEX_BOUNDARY = 2 * 1024 * 1024;

void Glide_Tex_Mem_Init(i32 low, i32 high);
i32 Glide_Tex_Mem_Load(Texture* texture);
void Glide_Tex_Mem_Evict(Texture* texture);
void Glide_Tex_Mem_Flush();

void Soft3D_Tex_Mem_Init(i32 low, i32 high);
i32 Soft3D_Tex_Mem_Load(Texture* texture);
void Soft3D_Tex_Mem_Evict(Texture* texture);

i32 D3D_Tex_Mem_Load(Texture* texture);
void D3D_Tex_Mem_Evict(Texture* texture);
void D3D_Tex_Mem_Flush();

// The ring shared by the managers.
void Tex_Ring_Insert(Texture** head, Texture* texture);
// Takes the texture out; the head moves to the next newest when it was the head.
void Tex_Ring_Remove(Texture** head, Texture* texture);
Texture* Tex_Ring_Oldest(Texture* head);
// Frees the texture's driver copy and clears it.
void Tex_Free_Copy(Texture* texture);
