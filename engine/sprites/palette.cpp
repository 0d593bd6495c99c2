/*
 * Loads 256-colour palettes from CLM files, builds their colour tables for the driver in use and
 * caches them by name. Palette_Load searches the cache first and otherwise has Read_CLM fill a new
 * entry, so loads of one name share one Palette. The cache owns the palettes and counts no users;
 * they live until Palette_Free_All, after which pointers handed out earlier must not be used.
 */
#include "engine/sprites/palette.h"

#include <cstring>
#include <new>

#include "engine/base/lib_error.h"
#include "engine/display/display_core.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "engine/sprites/palette_dd.h"

// Slots 0 to count - 1 are filled without gaps, and a loaded palette keeps its slot until all are
// freed.
PaletteCache Palette_Cache;

namespace {
// 256 colours of 3 bytes each, red first.
constexpr u32 CLM_BYTES = 768;

// Ignores case for the letters a to z only. A zero reached with both characters equal means both
// names ended, so "Ab" matches "AB" but not "ABC".
bool Same_Name(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
        char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
        if (x != y) return false;
        if (x == 0) return true;
    }
}

void Release(IDirectDrawPalette*& object) {
    if (object) object->Release();
    object = nullptr;
}

template <typename T>
void Free_Table(T*& table) {
    if (table) Free_Mem(table);
    table = nullptr;
}
}  // namespace

void Palette_Init(Palette* p) {
    p->active = nullptr;
    p->tinted = nullptr;
    p->scaled = nullptr;
    p->grey = nullptr;
    p->colorized = nullptr;
    p->base = nullptr;
    p->table16 = nullptr;
    p->ddBase = nullptr;
    p->ddGrey = nullptr;
    p->ddTinted = nullptr;
    std::memset(p->name, 0, sizeof p->name);
    p->cacheIndex = 0;
    p->markerIndex = 0;
    p->hasMarker = 0;
    p->activeKind = PALETTE_BASE;
}

// Relies on Palette_Load having put this palette in the slot at count, which becomes cacheIndex.
// On failure the tables made so far stay in their fields for Palette_Free_Tables.
i32 Palette::Read_CLM(const char* fileName) {
    // The name field holds at most 9 characters; a longer name is refused
    // rather than cut, so two long names can never share a cache entry.
    if (std::strlen(fileName) >= sizeof name) {
        LibError = LIBERR_OPEN_FAILED;
        return 0;
    }
    u8 rgb[CLM_BYTES];
    FileHandle file = Open_File(fileName, "CLM");
    if (file == -1) return 0;
    i32 ok = Read_File(file, rgb, CLM_BYTES);
    Close_File(file);
    if (!ok) return 0;

    std::strcpy(name, fileName);
    cacheIndex = static_cast<u8>(Palette_Cache.count);
    table16 = static_cast<u16*>(New_Mem(256 * sizeof(u16)));
    if (!table16) return 0;
    for (i32 i = 0; i < 256; ++i) {
        const u8* c = rgb + i * 3;
        table16[i] = DD_Make_Color(c[0], c[1], c[2]);
        if (c[0] == PALETTE_MARKER_RED && c[1] == PALETTE_MARKER_GREEN &&
            c[2] == PALETTE_MARKER_BLUE) {
            // If several entries have the marker colour, the last one wins. hasMarker tells a
            // marker at index 0 from none at all.
            markerIndex = static_cast<u8>(i);
            hasMarker = 1;
        }
    }
    // The software driver uses the 16-bit table as base; other drivers get 32-bit entries with
    // full alpha, so red 255, green 128, blue 0 becomes 0xFFFF8000.
    if (Get_Driver_Type() == DRIVER_SOFTWARE) {
        base = table16;
    } else {
        u32* colours = static_cast<u32*>(New_Mem(256 * sizeof(u32)));
        if (!colours) return 0;
        for (i32 i = 0; i < 256; ++i) {
            const u8* c = rgb + i * 3;
            colours[i] = 0xFF000000u | u32{c[0]} << 16 | u32{c[1]} << 8 | c[2];
        }
        // Stored before the DirectDraw palette is made, so that a failure there still leaves the
        // table to be freed.
        base = colours;
        if (Get_Driver_Type() == DRIVER_DIRECT3D) {
            PALETTEENTRY entries[256];
            Palette_DD_Entries(this, colours, true, 0, entries);
            ddBase = Palette_DD_Create(entries, Palettes_Have_Alpha != 0);
            if (!ddBase) return 0;
        }
    }
    active = base;
    activeKind = PALETTE_BASE;
    return 1;
}

Palette* Palette_Load(const char* name) {
    for (i32 i = 0; i < Palette_Cache.count; ++i)
        if (Same_Name(Palette_Cache.slots[i]->name, name)) return Palette_Cache.slots[i];
    // Nothing is evicted: a full cache refuses new names but still finds loaded ones.
    if (Palette_Cache.count >= PALETTE_CACHE_SIZE) return nullptr;
    void* block = New_Mem(sizeof(Palette));
    if (!block) return nullptr;
    Palette* p = new (block) Palette{};
    Palette_Init(p);
    // count rises only after a successful read, so searches never meet a half-built palette.
    Palette_Cache.slots[Palette_Cache.count] = p;
    if (!p->Read_CLM(name)) {
        Palette_Free_Tables(p);
        Free_Mem(p);
        Palette_Cache.slots[Palette_Cache.count] = nullptr;
        return nullptr;
    }
    ++Palette_Cache.count;
    return p;
}

Palette* Palette_Get(i32 index) {
    if (index < 0 || index >= Palette_Cache.count) return nullptr;
    return Palette_Cache.slots[index];
}

void Palette_Free_Tables(Palette* p) {
    // With table16 cleared, the shared block is freed once, through base.
    if (p->base == p->table16) p->table16 = nullptr;  // shared under the software driver
    Free_Table(p->base);
    Release(p->ddBase);
    Release(p->ddGrey);
    Release(p->ddTinted);
    Free_Table(p->grey);
    Free_Table(p->tinted);
    Free_Table(p->scaled);
    Free_Table(p->table16);
    Free_Table(p->colorized);
    // active only points at a table and owns none, so it is cleared without a free.
    p->active = nullptr;
    p->name[0] = 0;
}

void Palette_Free_All() {
    for (i32 i = 0; i < Palette_Cache.count; ++i) {
        Palette_Free_Tables(Palette_Cache.slots[i]);
        Free_Mem(Palette_Cache.slots[i]);
        Palette_Cache.slots[i] = nullptr;
    }
    Palette_Cache.count = 0;
}

void* Palette::Get_Table(i32 for2D) const {
    if (for2D && Get_Driver_Type() != DRIVER_SOFTWARE) return table16;
    return active;
}

// A missing grey or tinted object falls back to ddBase, which Read_CLM creates only under
// Direct3D, so the result can be null.
IDirectDrawPalette* Palette::Get_DD_Palette() const {
    if (activeKind == PALETTE_GREY && ddGrey) return ddGrey;
    if (activeKind == PALETTE_TINTED && ddTinted) return ddTinted;
    return ddBase;
}
