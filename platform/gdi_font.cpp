/*
 * Makes font objects from LOGFONTA requests and turns character codes into metrics and 1-bit
 * bitmaps. Creation maps the character set to a code page, has fontconfig choose a face file,
 * opens and sizes it with FreeType, and enters the finished font in the set of live fonts, which
 * deletion consults before it frees anything. A glyph request renders into the face's single glyph
 * slot and copies the rows out from there. Creation, deletion and rendering each hold the same
 * process-wide mutex, because the FreeType library, the faces and the live set are shared.
 */
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <set>

#include "platform/codepage.h"
#include "platform/gdi_font_internal.h"

#include FT_SYNTHESIS_H

// fontconfig drops a few blocks of its parsed configuration files on the
// floor; that happens once per process and is none of ours.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TORV_FONT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TORV_FONT_ASAN)
// LeakSanitizer finds this function by its name, hence the C linkage. Leaks whose allocation stack
// passes through libfontconfig.so are then left out of its report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace {

// The fonts created and not yet deleted, guarded by Gdi_Font_Lock. A handle is looked up here by
// address, so a stale one can be refused without being dereferenced.
std::set<const PlatformFont*> Live_Fonts;

// The language a character set needs the face to cover.
const char* Charset_Language(u8 charset) {
    switch (charset) {
        case HANGUL_CHARSET:
            return "ko";
        case CHINESEBIG5_CHARSET:
            return "zh-tw";
        case GB2312_CHARSET:
            return "zh-cn";
        case SHIFTJIS_CHARSET:
            return "ja";
        case RUSSIAN_CHARSET:
            return "ru";
        case THAI_CHARSET:
            return "th";
        default:
            // No language means no demand on the face: Covers then accepts every candidate.
            return nullptr;
    }
}

bool Covers(FcPattern* font, const char* language) {
    if (language == nullptr) return true;
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
    // A face that differs from the wanted language only in territory still counts as covering it.
    // The language set belongs to the pattern and is not freed here.
    return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(language)) !=
           FcLangDifferentLang;
}

// The file and face index of the installed face closest to the request:
// fontconfig's best match when it covers the character set, else the best
// sorted candidate that does.
bool Find_Face_File(const LOGFONTA& log, UINT codePage, std::string& file, int& index) {
    char name[LF_FACESIZE * 4];
    char face[LF_FACESIZE + 1];
    // lfFaceName may fill all its 32 bytes without a terminator, so the copy has one byte more. In
    // UTF-8, 32 characters of three bytes each take 96 of the 128 bytes in name.
    std::memcpy(face, log.lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE] = '\0';
    Codepage_To_Utf8(codePage, face, name, sizeof(name));
    const char* language = Charset_Language(log.lfCharSet);

    FcPattern* pattern = FcPatternCreate();
    if (name[0] != '\0') {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    }
    if (language != nullptr) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        log.lfWeight >= FW_BOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, log.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must come before the sort: fontconfig expects a pattern completed by the
    // configuration's rules and then by the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result;
    // Trimming is off, since it would drop faces that add no new characters to those before them,
    // and such a face may be the one wanted. The list runs from the closest match down, so the
    // first candidate that passes is taken.
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    bool found = false;
    if (sorted != nullptr) {
        for (int i = 0; i < sorted->nfont && !found; ++i) {
            FcPattern* candidate = sorted->fonts[i];
            FcChar8* path = nullptr;
            if (!Covers(candidate, language) ||
                FcPatternGetString(candidate, FC_FILE, 0, &path) != FcResultMatch) {
                continue;
            }
            int faceIndex = 0;
            FcPatternGetInteger(candidate, FC_INDEX, 0, &faceIndex);
            // The path belongs to the candidate, so it is copied before the font set is destroyed.
            file = reinterpret_cast<const char*>(path);
            index = faceIndex;
            found = true;
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return found;
}

// Rounds FreeType's 26.6 fixed point, 64 units to the pixel, to the nearest whole pixel: 95 gives
// 1, 96 gives 2.
i32 Round26(FT_Pos value) {
    return static_cast<i32>((value + 32) >> 6);
}

bool Set_Size(PlatformFont& font) {
    // A height of 0 becomes 16, which is positive and so is treated as a cell height.
    i32 height = font.log.lfHeight == 0 ? 16 : font.log.lfHeight;
    FT_Size_RequestRec request{};
    // A positive height is the cell (ascent + descent), a negative one the em.
    request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_REAL_DIM : FT_SIZE_REQUEST_TYPE_NOMINAL;
    i32 pixels = height > 0 ? height : -height;
    // The request is in 26.6 units, so 20 pixels become 1280. Width and resolution stay 0, which
    // makes FreeType scale both axes alike and read the height as pixels.
    request.height = static_cast<FT_Long>(pixels) * 64;
    if (FT_Request_Size(font.face, &request) != 0) return false;
    const FT_Size_Metrics& m = font.face->size->metrics;
    font.ascent = Round26(m.ascender);
    // For a cell height the descent is the remainder, so both add up to the request even after
    // rounding: 16 with an ascent of 13 leaves 3. Otherwise FreeType's descender, negative below
    // the baseline, is negated.
    font.descent = height > 0 ? pixels - font.ascent : Round26(-m.descender);
    if (font.descent < 0) font.descent = 0;
    font.maxAdvance = Round26(m.max_advance);
    FT_UInt x = FT_Get_Char_Index(font.face, 'x');
    // Half the widest advance stands in when the face has no 'x' or its glyph cannot be loaded.
    font.aveAdvance = font.maxAdvance / 2;
    if (x != 0 && FT_Load_Glyph(font.face, x, FT_LOAD_DEFAULT) == 0) {
        font.aveAdvance = Round26(font.face->glyph->advance.x);
    }
    return true;
}

}  // namespace

// The mutex is not recursive. Gdi_Font_Is_Live takes it itself, so it must not be called by code
// that already holds it.
std::mutex& Gdi_Font_Lock() {
    static std::mutex lock;
    return lock;
}

FT_Library Gdi_Font_Library() {
    // Made once, on first use; a failed start is kept as null and not tried again.
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) made = nullptr;
        return made;
    }();
    return library;
}

bool Gdi_Font_Is_Live(const PlatformFont* font) {
    std::lock_guard<std::mutex> hold(Gdi_Font_Lock());
    return font != nullptr && Live_Fonts.count(font) != 0;
}

UINT Gdi_Charset_Code_Page(u8 charset) {
    switch (charset) {
        case HANGUL_CHARSET:
            return 949;
        case CHINESEBIG5_CHARSET:
            return 950;
        case GB2312_CHARSET:
            return 936;
        case SHIFTJIS_CHARSET:
            return 932;
        case RUSSIAN_CHARSET:
            return 1251;
        case THAI_CHARSET:
            return 874;
        default:
            break;
    }
    // Any other character set, ANSI_CHARSET included, follows the system's OEM code page. The East
    // Asian and Thai pages serve as both OEM and ANSI pages, but Cyrillic has two, so 866 becomes
    // 1251.
    switch (GetOEMCP()) {
        case 949:
            return 949;
        case 950:
            return 950;
        case 936:
            return 936;
        case 932:
            return 932;
        case 874:
            return 874;
        case 866:
            return 1251;
        default:
            return 1252;
    }
}

HFONT CreateFontIndirectA(const LOGFONTA* log) {
    if (log == nullptr) {
        Gdi_Set_Last_Error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* font = new PlatformFont{};
    font->log = *log;
    font->codePage = Gdi_Charset_Code_Page(log->lfCharSet);
    std::string file;
    int index = 0;
    std::lock_guard<std::mutex> hold(Gdi_Font_Lock());
    if (Gdi_Font_Library() == nullptr || !Find_Face_File(*log, font->codePage, file, index) ||
        FT_New_Face(Gdi_Font_Library(), file.c_str(), index, &font->face) != 0) {
        delete font;
        Gdi_Set_Last_Error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!Set_Size(*font)) {
        // From here on a face is open and must be released before the font that points to it; in
        // the failure above there was none.
        FT_Done_Face(font->face);
        delete font;
        Gdi_Set_Last_Error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Bold and slant are synthesized only when asked for and missing from the face found: weight
    // 700 on a regular face is emboldened, on a bold face it is not.
    font->emboldenOutline =
        log->lfWeight >= FW_BOLD && (font->face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    font->slantOutline =
        log->lfItalic != 0 && (font->face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    Live_Fonts.insert(font);
    return font;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto* font = static_cast<PlatformFont*>(object);
    std::lock_guard<std::mutex> hold(Gdi_Font_Lock());
    // Erasing from the live set both checks the handle and claims it, so a second deletion of the
    // same font fails here instead of freeing twice.
    if (font == nullptr || Live_Fonts.erase(font) == 0) {
        Gdi_Set_Last_Error(ERROR_INVALID_HANDLE);
        return 0;
    }
    FT_Done_Face(font->face);
    delete font;
    return 1;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics) {
    PlatformFont* font = Gdi_Selected_Font(dc);
    if (font == nullptr || metrics == nullptr) {
        Gdi_Set_Last_Error(ERROR_INVALID_HANDLE);
        return 0;
    }
    *metrics = TEXTMETRICA{};
    // The sizes were worked out by Set_Size at creation. Weight, slant and character set repeat
    // the request, not the properties of the face that was found.
    metrics->tmAscent = font->ascent;
    metrics->tmDescent = font->descent;
    metrics->tmHeight = font->ascent + font->descent;
    metrics->tmMaxCharWidth = font->maxAdvance;
    metrics->tmAveCharWidth = font->aveAdvance;
    metrics->tmWeight = font->log.lfWeight;
    metrics->tmOverhang = 0;
    metrics->tmItalic = font->log.lfItalic;
    metrics->tmCharSet = font->log.lfCharSet;
    return 1;
}

namespace {

// The fraction is added upwards even for negative numbers: value -1 with fract 0x8000 gives
// -32768, which is -0.5.
FT_Fixed To_FT(FIXED f) {
    return static_cast<FT_Fixed>(static_cast<i32>(f.value) * 65536 + f.fract);
}

// Loads the glyph of `code` and renders it in 1-bit form.
bool Load_Glyph(PlatformFont& font, UINT code, const MAT2* matrix, bool& empty) {
    // A code the code page lacks draws the face's default glyph, as on Windows.
    u32 unicode = Codepage_To_Unicode(font.codePage, code);
    FT_Matrix transform{0x10000, 0, 0, 0x10000};
    if (matrix != nullptr) {
        // FT_Matrix takes xx, xy, yx, yy. The off-diagonal members change places because eM21
        // carries y into x and eM12 carries x into y.
        transform = FT_Matrix{To_FT(matrix->eM11), To_FT(matrix->eM21), To_FT(matrix->eM12),
                              To_FT(matrix->eM22)};
    }
    if (font.slantOutline) transform.xy += 0x3000;  // about 10.6 degrees, as Windows slants
    // The transform stays with the face between calls, so it is set even when it is the identity;
    // otherwise the last caller's matrix would apply.
    FT_Set_Transform(font.face, &transform, nullptr);
    FT_UInt index = FT_Get_Char_Index(font.face, unicode);
    // Embedded bitmaps are refused because the transform and the emboldening need an outline to
    // work on.
    if (FT_Load_Glyph(font.face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) {
        Gdi_Set_Last_Error(ERROR_INVALID_PARAMETER);
        return false;
    }
    FT_GlyphSlot slot = font.face->glyph;
    if (font.emboldenOutline) FT_GlyphSlot_Embolden(slot);
    // This has to be read before rendering, which turns the slot from an outline into a bitmap.
    empty = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        Gdi_Set_Last_Error(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

DWORD GetGlyphOutlineA(HDC dc, UINT code, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                       void* buffer, const MAT2* matrix) {
    PlatformFont* font = Gdi_Selected_Font(dc);
    if (font == nullptr || metrics == nullptr || (format != GGO_METRICS && format != GGO_BITMAP)) {
        Gdi_Set_Last_Error(font == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return GDI_ERROR;
    }
    // Held until the rows are copied, since another glyph load on this face would overwrite the
    // slot.
    std::lock_guard<std::mutex> hold(Gdi_Font_Lock());
    bool empty = false;
    if (!Load_Glyph(*font, code, matrix, empty)) return GDI_ERROR;
    FT_GlyphSlot slot = font->face->glyph;
    FT_Bitmap bitmap = slot->bitmap;
    // A glyph without an outline (a space) has no black box and no bitmap.
    if (empty) bitmap.width = bitmap.rows = 0;
    *metrics = GLYPHMETRICS{};
    metrics->gmBlackBoxX = bitmap.width;
    metrics->gmBlackBoxY = bitmap.rows;
    metrics->gmptGlyphOrigin.x = slot->bitmap_left;
    metrics->gmptGlyphOrigin.y = slot->bitmap_top;
    metrics->gmCellIncX = static_cast<i16>(Round26(slot->advance.x));
    metrics->gmCellIncY = static_cast<i16>(Round26(slot->advance.y));
    if (format == GGO_METRICS) return 0;

    // Rows are padded to whole 32-bit units: a width of 10 takes 4 bytes, a width of 33 takes 8.
    DWORD rowBytes = ((bitmap.width + 31) / 32) * 4;
    DWORD size = rowBytes * bitmap.rows;
    if (buffer == nullptr || bufferSize == 0) return size;
    if (bufferSize < size) {
        Gdi_Set_Last_Error(ERROR_INSUFFICIENT_BUFFER);
        return GDI_ERROR;
    }
    auto* out = static_cast<u8*>(buffer);
    // Clears the padding that the row copies leave untouched: at width 10 only 2 of the 4 bytes
    // are copied.
    std::memset(out, 0, size);
    DWORD sourceBytes = (bitmap.width + 7) / 8;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        // Source rows lie pitch bytes apart, which need not equal either row size here. The cast
        // keeps the product signed, as pitch is.
        const u8* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(out + row * rowBytes, source, sourceBytes);
    }
    return size;
}
