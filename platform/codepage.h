// Code pages: the OEM code page of the system, the lead-byte test of the
// double-byte code pages, and the conversion of one character of a code page
// to Unicode for the calls that need it (font glyph lookup).
#pragma once

#include "platform/types.h"

// The code page the system was started with. Linux has none: it is taken
// from the locale (LC_ALL, LC_CTYPE, LANG) by language: Korean 949,
// traditional Chinese 950, simplified Chinese 936, Japanese 932, Russian 866,
// Thai 874, anything else 437.
UINT GetOEMCP();

// Non-zero when the byte starts a two-byte character in the code page.
// Only the double-byte code pages 949, 950, 936 and 932 have lead bytes.
BOOL IsDBCSLeadByteEx(UINT codePage, u8 byte);

// The Unicode code point of one character of the code page: a single byte c,
// or lead x 256 + trail for a double-byte character. 0 when the code page
// does not know the character or cannot be converted.
u32 Codepage_To_Unicode(UINT codePage, u32 code);

// The code page text of `text` as UTF-8 into `out` (size bytes, always
// zero-terminated when size > 0). Characters that do not convert are dropped.
void Codepage_To_Utf8(UINT codePage, const char* text, char* out, size_t size);

// UTF-8 text as the code page's bytes into `out`; characters that the code
// page lacks become '?'.
void Utf8_To_Codepage(UINT codePage, const char* text, char* out, size_t size);
