// Composes the keys of the Korean 2-set keyboard layout into Hangul
// syllables, one key at a time. The syllable being composed is a Johab code
// (bit 15, then 5 bits each for the initial, medial and final jamo); nothing
// is kept between keys: the cell's code is decoded again every time.
#pragma once

#include "platform/types.h"

constexpr u16 JOHAB_SYLLABLE = 0x8000;

// Whether code is a Johab syllable the composer can go on with.
bool Hangul_Is_Syllable(u16 code);

// 0 for jamo keys and backspace (the cell updated, next 0 or the Johab code
// of a syllable the key starts), the key for any other key (cell unchanged,
// next the key itself). Only the low 8 bits of the key count.
i32 Hangul_Compose(i32 key, u16* cell, u16* next);
