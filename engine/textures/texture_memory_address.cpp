// The Glide and software managers: textures are placed one after another in
// the driver's address range, which wraps to its start once the space up to
// the end is too small; the oldest textures give their space back first.
#include <cstdint>

#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "engine/textures/texture_memory.h"

TexMemAddress Glide_Tex_Mem;
TexMemAddress Soft3D_Tex_Mem;

namespace {

struct AbortCodes {
    i32 emptyRing;
    i32 notTheOne;
    i32 noRoom;
};

constexpr AbortCodes GLIDE_CODES{2000101, 2000102, 2000103};
constexpr AbortCodes SOFT3D_CODES{2000050, 2000051, 2000052};

bool Is_Glide(const TexMemAddress& mem) {
    return &mem == &Glide_Tex_Mem;
}

const AbortCodes& Codes(const TexMemAddress& mem) {
    return Is_Glide(mem) ? GLIDE_CODES : SOFT3D_CODES;
}

// Up to two blocks the window is the larger part of the free space on
// either side of the highest boundary in it. Above that, one side could
// span several blocks: the free space is walked block by block instead,
// the window being the rest of the block it starts in.
bool Walks_Blocks(const TexMemAddress& mem) {
    return Is_Glide(mem) && mem.high - mem.low > 2 * GLIDE_TEX_BOUNDARY;
}

void Set_Window(TexMemAddress& mem, i32 start, i32 end) {
    mem.windowStart = start;
    mem.windowSize = end > start ? end - start : 0;
}

void Choose_Window(TexMemAddress& mem, i32 s, i32 e) {
    if (!Is_Glide(mem) || e <= s) {
        Set_Window(mem, s, e);
        return;
    }
    i32 firstBlock = (s - mem.low) / GLIDE_TEX_BOUNDARY;
    i32 lastBlock = (e - 1 - mem.low) / GLIDE_TEX_BOUNDARY;
    if (firstBlock == lastBlock) {
        Set_Window(mem, s, e);
        return;
    }
    if (Walks_Blocks(mem)) {
        Set_Window(mem, s, mem.low + (firstBlock + 1) * GLIDE_TEX_BOUNDARY);
        return;
    }
    i32 b = mem.low + lastBlock * GLIDE_TEX_BOUNDARY;
    if (e - b > b - s)
        Set_Window(mem, b, e);
    else
        Set_Window(mem, s, b);
}

// The free space runs from the newest texture's end up to the oldest one's
// start; once that start lies below the end, from the bottom instead.
void Choose_Window_To_Top(TexMemAddress& mem) {
    Choose_Window(mem, mem.top >= mem.tail ? mem.tail : mem.low, mem.top);
}

// When walking blocks, moves the window on to the next block of the free
// space; false when it already reaches the end of the free space.
bool Next_Block(TexMemAddress& mem) {
    const i32 end = mem.windowStart + mem.windowSize;
    if (!Walks_Blocks(mem) || end >= mem.top) return false;
    Choose_Window(mem, end, mem.top);
    return true;
}

void Reset(TexMemAddress& mem) {
    mem.head = nullptr;
    mem.tail = mem.low;
    mem.top = mem.high;
    Choose_Window(mem, mem.low, mem.high);
}

void Evict_Oldest(TexMemAddress& mem) {
    if (!mem.head) return;
    Texture* oldest = Tex_Ring_Oldest(mem.head);
    Tex_Free_Copy(oldest);
    if (oldest == mem.head) {
        oldest->ringNext = oldest->ringPrev = nullptr;
        Reset(mem);
        return;
    }
    Tex_Ring_Remove(&mem.head, oldest);
    mem.top = oldest->residentEnd;
    Choose_Window_To_Top(mem);
}

i32 Load(TexMemAddress& mem, Texture* texture) {
    while (mem.windowSize < texture->byteSize) {
        if (Next_Block(mem)) continue;
        if (!mem.head) Abort_With_Lib(Codes(mem).noRoom);
        Evict_Oldest(mem);
    }
    texture->driverCopy = Driver_Table.Drv_Create_Texture(
        texture->width, texture->height, texture->format,
        static_cast<std::uintptr_t>(mem.windowStart), texture->paletteNumber, texture->surfaceKind);
    if (!texture->driverCopy) return 0;
    Tex_Ring_Insert(&mem.head, texture);
    mem.tail = mem.windowStart + texture->byteSize;
    texture->residentEnd = mem.tail;
    Choose_Window_To_Top(mem);
    Driver_Table.Drv_Upload_Texture(texture->driverCopy, texture->Get_Pixels(), 0);
    return 1;
}

void Evict(TexMemAddress& mem, Texture* texture) {
    if (!mem.head) Abort_With_Lib(Codes(mem).emptyRing);
    if (mem.head->ringNext == mem.head) {
        if (mem.head != texture) Abort_With_Lib(Codes(mem).notTheOne);
        Evict_Oldest(mem);
        return;
    }
    if (texture == Tex_Ring_Oldest(mem.head)) {
        Evict_Oldest(mem);
        return;
    }
    // Its space comes back as the textures around it leave in age order.
    Tex_Free_Copy(texture);
    Tex_Ring_Remove(&mem.head, texture);
}

}  // namespace

void Glide_Tex_Mem_Init(i32 low, i32 high) {
    Glide_Tex_Mem.low = low;
    Glide_Tex_Mem.high = high;
    Reset(Glide_Tex_Mem);
}

i32 Glide_Tex_Mem_Load(Texture* texture) {
    return Load(Glide_Tex_Mem, texture);
}

void Glide_Tex_Mem_Evict(Texture* texture) {
    Evict(Glide_Tex_Mem, texture);
}

void Glide_Tex_Mem_Flush() {
    while (Glide_Tex_Mem.head) Evict_Oldest(Glide_Tex_Mem);
}

void Soft3D_Tex_Mem_Init(i32 low, i32 high) {
    Soft3D_Tex_Mem.low = low;
    Soft3D_Tex_Mem.high = high;
    Reset(Soft3D_Tex_Mem);
}

i32 Soft3D_Tex_Mem_Load(Texture* texture) {
    return Load(Soft3D_Tex_Mem, texture);
}

void Soft3D_Tex_Mem_Evict(Texture* texture) {
    Evict(Soft3D_Tex_Mem, texture);
}
