// .wnf fonts: the glyph cache of a GDI font saved to disk.
#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/files/file_layer.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_cache_io.h"

namespace {

constexpr u32 NAME_LIMIT = 260;

struct FileBuffer {
    u8* bytes = nullptr;
    ~FileBuffer() {
        if (bytes != nullptr) Free_Mem(bytes);
    }
};

i32 Fail(MemHandle* handle, u16 error) {
    if (*handle != 0) Font_Free(handle);
    if (error != 0) LibError = error;
    return 0;
}

// Re-creates the GDI font of a Korean cache, so that characters outside the
// cache can still be rendered.
void Attach_Device_Context(Font* font) {
    GlyphCache* cache = font->glyphCache;
    if (cache->faceName[0] == '\0' || Get_Code_Page() != 949) return;
    HFONT gdiFont = Create_Charset_Font(cache->faceName, cache->height, cache->bold, cache->italic);
    if (gdiFont == nullptr) return;
    HWND window = GetActiveWindow();
    HDC windowDc = GetDC(window);
    HDC dc = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    if (dc == nullptr) {
        DeleteObject(gdiFont);
        return;
    }
    SelectObject(dc, gdiFont);
    font->window = window;
    font->dc = dc;
    font->gdiFont = gdiFont;
}

}  // namespace

i32 Font_Load_WNF(const char* name, MemHandle* out) {
    // The extension is cut off a copy: the caller's name stays as it was.
    char base[NAME_LIMIT];
    if (name == nullptr || std::strlen(name) >= NAME_LIMIT) return 0;
    std::strcpy(base, name);
    Strip_Extension(base);
    FileHandle file = Open_File(base, "wnf");
    if (file == -1) return 0;
    i32 length = File_Length(file);
    FileBuffer data;
    if (length > 0) data.bytes = static_cast<u8*>(New_Mem(static_cast<u32>(length)));
    if (length <= 0 || data.bytes == nullptr ||
        !Read_File(file, data.bytes, static_cast<u32>(length))) {
        Close_File(file);
        if (length > 0 && data.bytes == nullptr) LibError = LIBERR_FONT_MEMORY;
        return 0;
    }
    Close_File(file);

    MemHandle handle = Alloc_Mem(sizeof(Font));
    Font* font = Font_Record(handle);
    if (font == nullptr) return Fail(&handle, LIBERR_FONT_MEMORY);
    font->kind = FONT_GDI;
    Font_Init_Screen(font);
    font->glyphCache = static_cast<GlyphCache*>(New_Mem(sizeof(GlyphCache)));
    if (font->glyphCache == nullptr) return Fail(&handle, LIBERR_FONT_MEMORY);
    std::memset(font->glyphCache, 0, sizeof(GlyphCache));

    WnfTail tail{};
    switch (Glyph_Cache_Read(data.bytes, static_cast<u32>(length), font->glyphCache, tail)) {
        case WnfRead::Ok:
            break;
        case WnfRead::Malformed:
            return Fail(&handle, LIBERR_SHORT_READ);
        case WnfRead::NoMemory:
            return Fail(&handle, 0);
    }
    font->cellWidth = tail.cellWidth;
    font->cellHeight = tail.cellHeight;
    font->spacing = font->glyphCache->bold != 0 ? 1 : 0;
    font->drawWidth = font->cellWidth;
    font->drawHeight = font->cellHeight;
    font->glyphBytes = static_cast<u16>(Gdi_Row_Bytes(font->cellWidth) * font->cellHeight);

    u32 scratch = tail.scratchBytes;
    if (scratch < font->glyphBytes) scratch = font->glyphBytes;
    if (scratch < tail.largestBitmap) scratch = tail.largestBitmap;
    if (!Font_Alloc_Scratch(font, scratch)) return Fail(&handle, LIBERR_FONT_MEMORY);
    if (!Font_Create_Gdi_Textures(font)) return Fail(&handle, LIBERR_FONT_MEMORY);
    Attach_Device_Context(font);
    *out = handle;
    return 1;
}
