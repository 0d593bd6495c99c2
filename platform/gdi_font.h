// The GDI font stand-in: font objects made from a LOGFONTA, selected into
// memory device contexts, with text metrics, 1-bit glyph bitmaps in the
// GGO_BITMAP layout and the list of installed faces. Glyphs come from
// FreeType; faces are found through fontconfig, a face that is not installed
// maps to the closest installed one that covers the font's character set.
// Character codes are those of the font's code page (a byte, or lead x 256 +
// trail); they are converted to Unicode only to find the glyph.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/window.h"

struct PlatformDC;
using HDC = PlatformDC*;
struct PlatformFont;
using HFONT = PlatformFont*;
using HGDIOBJ = void*;
using LPARAM = std::intptr_t;

constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

// Character sets.
constexpr u8 ANSI_CHARSET = 0;
constexpr u8 DEFAULT_CHARSET = 1;
constexpr u8 SHIFTJIS_CHARSET = 128;
constexpr u8 HANGUL_CHARSET = 129;
constexpr u8 GB2312_CHARSET = 134;
constexpr u8 CHINESEBIG5_CHARSET = 136;
constexpr u8 RUSSIAN_CHARSET = 204;
constexpr u8 THAI_CHARSET = 222;

constexpr i32 FW_NORMAL = 400;
constexpr i32 FW_BOLD = 700;

// Font types reported by the enumeration.
constexpr DWORD RASTER_FONTTYPE = 1;
constexpr DWORD TRUETYPE_FONTTYPE = 4;

// Formats of GetGlyphOutlineA.
constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_BITMAP = 1;
constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;

// Error codes of GetLastError.
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;

struct LOGFONTA {
    i32 lfHeight;  // > 0 cell height, < 0 character height, 0 a default
    i32 lfWidth;
    i32 lfEscapement;
    i32 lfOrientation;
    i32 lfWeight;
    u8 lfItalic;
    u8 lfUnderline;
    u8 lfStrikeOut;
    u8 lfCharSet;
    u8 lfOutPrecision;
    u8 lfClipPrecision;
    u8 lfQuality;
    u8 lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    i32 tmHeight;
    i32 tmAscent;
    i32 tmDescent;
    i32 tmAveCharWidth;
    i32 tmMaxCharWidth;
    i32 tmWeight;
    i32 tmOverhang;
    u8 tmItalic;
    u8 tmCharSet;
};

struct GlyphOrigin {
    i32 x;
    i32 y;
};

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    GlyphOrigin gmptGlyphOrigin;  // top-left of the black box, y up from the baseline
    i16 gmCellIncX;
    i16 gmCellIncY;
};

// 16.16 fixed point.
struct FIXED {
    u16 fract;
    i16 value;
};

struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

struct ENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    char elfFullName[LF_FULLFACESIZE];
    char elfStyle[LF_FACESIZE];
    char elfScript[LF_FACESIZE];
};

struct NEWTEXTMETRICEXA {
    TEXTMETRICA ntmTm;
};

using FONTENUMPROCA = int (*)(const ENUMLOGFONTEXA* font, const NEWTEXTMETRICEXA* metrics,
                              DWORD fontType, LPARAM data);

HFONT CreateFontIndirectA(const LOGFONTA* font);
// Deletes a font made by CreateFontIndirectA.
BOOL DeleteObject(HGDIOBJ object);

// Memory device contexts for measuring and rendering glyphs. A device
// context of this layer holds nothing but its selected font.
HWND GetActiveWindow();
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// The previously selected font, or null (also for an unknown context).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// A code that the font's code page does not define gives the face's default
// glyph. GGO_METRICS: fills the metrics, returns 0. GGO_BITMAP with no buffer: the
// bitmap's byte size; with a buffer of at least that size: renders the
// glyph (rows of 4-byte multiples, top row first, most significant bit
// leftmost). GDI_ERROR on failure (see GetLastError).
DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                       void* buffer, const MAT2* matrix);

// Calls `callback` once for every installed face and character set, in name
// order, until it returns 0. Only DEFAULT_CHARSET with an empty face name is
// served (all faces). Returns the callback's last result.
int EnumFontFamiliesExA(HDC dc, LOGFONTA* font, FONTENUMPROCA callback, LPARAM data, DWORD flags);

// The last error of a failed call of this layer on the calling thread.
DWORD GetLastError();
