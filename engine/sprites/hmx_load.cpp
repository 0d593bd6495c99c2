/*
 * Loads a sprite set from its file and turns its colours into the layout needed for the screen,
 * for pages or for textures. The public loaders go through Load, which reads the header, then the
 * palette of a paletted set, then the frames, and converts colours only once HMX_Index_Frames has
 * accepted them. The set owns its data block and frame tables, while its palette belongs to the
 * palette cache. HMX_Init has to come before a load, because an early failure leaves the pointers
 * untouched, and HMX_Free also clears up after a failed load.
 */
#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_convert.h"
#include "engine/sprites/hmx_index.h"
#include "engine/sprites/palette.h"

namespace {
// Three 4-byte sizes and a flag byte make 13; a paletted set's frames start at 13 + 9 = 22.
constexpr u32 HMX_HEADER_SIZE = 13;
constexpr u32 HMX_PALETTE_NAME_SIZE = 9;

enum class LoadFor { Screen, Pages, Textures };

i32 Refuse_Data() {
    LibError = LIBERR_BAD_FILE_DATA;
    return 0;
}

// Reads the header fields; the sizes are the file's and are checked before
// anything is sized from them.
i32 Read_Header(FileHandle file, HMXSprite* set) {
    u32 width, height, count;
    u8 flags;
    if (!Read_Dword(file, &width) || !Read_Dword(file, &height) || !Read_Dword(file, &count) ||
        !Read_Byte(file, &flags))
        return 0;
    // Larger values would turn negative in the i32 fields.
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || count > 0x7FFFFFFF) return Refuse_Data();
    set->width = static_cast<i32>(width);
    set->height = static_cast<i32>(height);
    set->frameCount = static_cast<i32>(count);
    set->flags = flags;
    return 1;
}

i32 Load_Palette(FileHandle file, HMXSprite* set) {
    // The extra zeroed byte ends a name that fills all 9 bytes.
    char name[HMX_PALETTE_NAME_SIZE + 1] = {};
    if (!Read_File(file, name, HMX_PALETTE_NAME_SIZE)) return 0;
    set->palette = Palette_Load(name);
    return set->palette != nullptr;
}

// Reads the frames whole into one heap block and indexes them.
i32 Read_Frames(FileHandle file, HMXSprite* set, u32 headerSize) {
    // Cleared first, so that HMX_Free meets only null or a real block if a later step fails.
    // Frames the set held before must already be freed, as their pointers are lost here.
    set->data = nullptr;
    set->framePixels = nullptr;
    set->frameHeaders = nullptr;
    i32 length = File_Length(file);
    // Compared as signed, so a negative length is refused too.
    if (length < static_cast<i32>(headerSize)) return Refuse_Data();
    u32 dataSize = static_cast<u32>(length) - headerSize;
    // Every frame takes at least its header, so a count the data cannot hold
    // is refused before the tables are sized from it.
    if (static_cast<u32>(set->frameCount) > dataSize / HMX_FRAME_HEADER_SIZE) return Refuse_Data();
    set->data = static_cast<u8*>(New_Mem(dataSize));
    if (!set->data) return Refuse_Data();
    if (!Read_File(file, set->data, dataSize)) return 0;
    u32 tableBytes = static_cast<u32>(set->frameCount) * sizeof(u8*);
    set->framePixels = static_cast<u8**>(New_Mem(tableBytes));
    set->frameHeaders = static_cast<u8**>(New_Mem(tableBytes));
    if (!set->framePixels || !set->frameHeaders) return Refuse_Data();
    return HMX_Index_Frames(set, dataSize);
}

i32 Load(HMXSprite* set, const char* name, LoadFor purpose) {
    FileHandle file = Open_File(name, "HMX");
    if (file == -1) return 0;
    i32 ok = Read_Header(file, set);
    // The whole flag byte is compared, as in Hmx_Pixel_Bytes, so both agree on 1 or 3 bytes a
    // pixel.
    const bool paletted = set->flags == HMX_FLAGS_PALETTED;
    const bool shade = (set->flags & HMX_FLAG_SHADE) != 0;
    bool rgb444 = false;
    if (ok && !paletted && set->flags & HMX_FLAG_RGB444 && (purpose != LoadFor::Screen || shade)) {
        rgb444 = true;
        set->flags &= static_cast<u8>(~HMX_FLAG_RGB444);
    }
    if (ok && paletted) ok = Load_Palette(file, set);
    if (ok) {
        if (paletted)
            set->pixelFormat = PIXEL_PALETTE8;
        else if (purpose == LoadFor::Textures)
            set->pixelFormat = shade ? PIXEL_ARGB4444 : PIXEL_ARGB1555;
        else if (purpose == LoadFor::Pages)
            set->pixelFormat = shade ? PIXEL_SHADE_RGB : Screen_Format;
        ok = Read_Frames(file, set,
                         paletted ? HMX_HEADER_SIZE + HMX_PALETTE_NAME_SIZE : HMX_HEADER_SIZE);
    }
    Close_File(file);
    if (!ok) return 0;

    // Conversion walks the coded runs, so it waits for the index check. Texture sets that came
    // with the RGB444 flag skip it and keep the file's colour words.
    if (purpose == LoadFor::Screen) {
        set->pixelFormat = PIXEL_SHADE_RGB;
        if (!paletted) HMX_Convert_Colours(set, HMXTarget::Screen, rgb444);
    } else if (!paletted && !(purpose == LoadFor::Textures && rgb444)) {
        if (purpose == LoadFor::Textures)
            HMX_Convert_Colours(set, shade ? HMXTarget::Argb4444 : HMXTarget::Argb1555, false);
        else
            HMX_Convert_Colours(set, HMXTarget::Screen, rgb444 && shade);
    }
    return 1;
}
}  // namespace

void HMX_Init(HMXSprite* set) {
    set->width = 0;
    set->height = 0;
    set->frameCount = 0;
    set->flags = 0;
    set->data = nullptr;
    set->framePixels = nullptr;
    set->frameHeaders = nullptr;
    set->palette = nullptr;
}

// The pointers to the blocks keep their old values, so HMX_Init must follow before the set is used
// again. Sets from HMX_Load_Screen_Shared go through HMX_Free_Shared instead, as other holders may
// use the same blocks.
void HMX_Free(HMXSprite* set) {
    if (set->data) Free_Mem(set->data);
    if (set->framePixels) Free_Mem(set->framePixels);
    if (set->frameHeaders) Free_Mem(set->frameHeaders);
    set->palette = nullptr;
}

i32 HMX_Load_Screen(HMXSprite* set, const char* name) {
    return Load(set, name, LoadFor::Screen);
}

i32 HMX_Load(HMXSprite* set, const char* name, i32 forTexture) {
    return Load(set, name, forTexture ? LoadFor::Textures : LoadFor::Pages);
}

i32 HMX_Get_Format(const HMXSprite* set) {
    return set->pixelFormat;
}
