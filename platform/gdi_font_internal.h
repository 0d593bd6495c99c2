// What the parts of the GDI font stand-in share: the font object, the
// device-context registry and the calling thread's last error.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "platform/gdi_font.h"

struct PlatformFont {
    LOGFONTA log;
    UINT codePage;  // the code page of the font's character set
    FT_Face face;
    i32 ascent;
    i32 descent;
    i32 maxAdvance;
    i32 aveAdvance;
    bool emboldenOutline;  // the face is regular but bold was asked for
    bool slantOutline;     // the face is upright but italic was asked for
};

// FreeType objects are not thread-safe; every use holds this lock.
std::mutex& Gdi_Font_Lock();
FT_Library Gdi_Font_Library();

// The font selected into a device context of this layer; null for an
// unknown context or none selected.
PlatformFont* Gdi_Selected_Font(HDC dc);

// True for a font made by CreateFontIndirectA and not yet deleted.
bool Gdi_Font_Is_Live(const PlatformFont* font);

void Gdi_Set_Last_Error(DWORD code);

// The code page Windows would use for a character set: DEFAULT_CHARSET and
// ANSI_CHARSET take the system's ANSI code page.
UINT Gdi_Charset_Code_Page(u8 charset);
