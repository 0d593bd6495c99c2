/*
 * Builds one character as 1-bit rows in the font's glyph scratch by ORing stored glyphs into it:
 * one glyph for a single-byte character, up to three overlaid jamo for a Hangul syllable. Since
 * bits are only added, callers must clear the scratch first. Single-byte cells are then packed to
 * the glyph's own width while Hangul keeps the full cell width, so the row length must be worked
 * out from the returned width.
 */
#include "engine/text/glyph_cell.h"

#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_bitmap.h"

namespace {

// ORs glyph `index` of a jamo section into the cell; glyphs outside the
// section (fonts with other set counts) stay blank.
void Or_Jamo(Font* font, u8* cell, const u8* section, u32 sectionSize, i32 index) {
    // Index 0 also draws nothing. Testing for negatives first makes the unsigned comparison valid.
    if (index <= 0 || static_cast<u32>(index) >= sectionSize) return;
    u32 rowBytes = Syf_Row_Bytes(font->cellWidth);
    Glyph_Or_Shifted(cell, section + static_cast<size_t>(index) * font->glyphBytes, rowBytes,
                     rowBytes, font->cellHeight, 0);
}

}  // namespace

i32 Build_Syf_Cell(Font* font, u32 displayCode, u32* drawnWidth) {
    u8* cell = static_cast<u8*>(Handle2Ptr(font->glyphScratch));
    u32 rowBytes = Syf_Row_Bytes(font->cellWidth);
    if (Is_Single_Byte(displayCode)) {
        u8 c = static_cast<u8>(displayCode);
        u8 last = static_cast<u8>(font->firstChar + font->singleCount - 1);
        auto* block = static_cast<SingleByteBlock*>(Handle2Ptr(font->singleBlock));
        // First character 32 with 96 glyphs gives a last of 127. With both at 0, last wraps to 255
        // and only the final test refuses the character.
        if (block == nullptr || c < font->firstChar || c > last ||
            static_cast<u32>(c - font->firstChar) >= font->singleCount) {
            LibError = LIBERR_NO_CHARACTER;
            return 0;
        }
        u32 index = c - font->firstChar;
        const u8* widths = static_cast<const u8*>(Handle2Ptr(block->widths));
        const u8* bitmaps = static_cast<const u8*>(Handle2Ptr(block->bitmaps));
        Glyph_Or_Shifted(cell, bitmaps + static_cast<size_t>(index) * font->glyphBytes, rowBytes,
                         rowBytes, font->cellHeight, 0);
        *drawnWidth = widths[index];
        // Glyphs are stored in rows of the full cell width. For a cell 16 wide and a glyph 6 wide,
        // rows shrink from 2 bytes to 1.
        Glyph_Compact_Rows(cell, font->cellWidth, font->cellHeight, *drawnWidth);
        return 1;
    }
    i32 initial, vowel, final;
    Hangul_Jamo_Indices(displayCode, &initial, &vowel, &final);
    auto* jamo = static_cast<JamoBlock*>(Handle2Ptr(font->jamoBlock));
    // Without jamo glyphs the cell stays blank but the call succeeds, so the character still takes
    // up its full width.
    if (jamo != nullptr) {
        JamoSections sections = Jamo_Sections(*font);
        const u8* initials = static_cast<const u8*>(Handle2Ptr(jamo->bitmaps));
        Or_Jamo(font, cell, initials, sections.initials, initial);
        Or_Jamo(font, cell, jamo->vowels, sections.vowels, vowel);
        Or_Jamo(font, cell, jamo->finals, sections.finals, final);
    }
    *drawnWidth = font->cellWidth;
    return 1;
}
