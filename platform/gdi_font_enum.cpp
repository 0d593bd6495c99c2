// The installed faces as the font enumeration reports them: one entry per
// family and character set it covers, in name order, so that a family
// appears several times as on Windows.
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/codepage.h"
#include "platform/gdi_font_internal.h"

namespace {

// One row of the charset table: a family gets the charset when fontconfig says that one of its
// faces covers the language.
struct Script {
    const char* language;  // null: every face
    u8 charset;
    const char* name;
};

// The row order is also the order in which a family's entries reach the callback. The null
// language makes Western match without language data, so each listed family has at least one
// entry.
const Script Scripts[] = {
    {nullptr, ANSI_CHARSET, "Western"},
    {"ko", HANGUL_CHARSET, "Hangul"},
    {"zh-tw", CHINESEBIG5_CHARSET, "CHINESE_BIG5"},
    {"zh-cn", GB2312_CHARSET, "CHINESE_GB2312"},
    {"ja", SHIFTJIS_CHARSET, "Japanese"},
    {"ru", RUSSIAN_CHARSET, "Cyrillic"},
    {"th", THAI_CHARSET, "Thai"},
};

// What the faces of one family add up to; regular, bold and italic faces sharing a name merge into
// one record.
struct FaceInfo {
    bool scalable = false;
    std::set<u8> charsets;
};

// Cuts the name to size - 1 bytes and terminates it: with size 32, a 40-byte name keeps 31. size
// must be at least 1, since 0 would wrap around.
void Copy_Name(char* out, size_t size, const std::string& name) {
    size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

}  // namespace

// Works in two passes: first fontconfig's faces are gathered by family, then the callback runs for
// each family and charset. Returns the callback's last result, or 1 when there was nothing to
// report.
int EnumFontFamiliesExA(HDC dc, LOGFONTA* request, FONTENUMPROCA callback, LPARAM data, DWORD) {
    if (callback == nullptr || request == nullptr) {
        Gdi_Set_Last_Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::map<std::string, FaceInfo> faces;
    // An empty pattern matches every font; the object set limits what is returned to the three
    // properties read below.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_LANG, FC_SCALABLE, nullptr);
    FcFontSet* list = FcFontList(nullptr, pattern, objects);
    if (list != nullptr) {
        for (int i = 0; i < list->nfont; ++i) {
            FcPattern* font = list->fonts[i];
            FcChar8* family = nullptr;
            // The first family name is the face's own (usually Latin) name.
            if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) continue;
            // The map copies the name, which belongs to the list destroyed below, and keeps
            // families sorted by their UTF-8 bytes.
            FaceInfo& info = faces[reinterpret_cast<const char*>(family)];
            FcBool scalable = FcFalse;
            FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
            info.scalable = info.scalable || scalable == FcTrue;
            FcLangSet* langs = nullptr;
            bool haveLangs = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch;
            for (const Script& script : Scripts) {
                // A language found with another territory still counts; only FcLangDifferentLang
                // rules a script out. haveLangs keeps the unset pointer from being used.
                if (script.language == nullptr ||
                    (haveLangs &&
                     FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(script.language)) !=
                         FcLangDifferentLang)) {
                    info.charsets.insert(script.charset);
                }
            }
        }
        FcFontSetDestroy(list);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    UINT codePage = Gdi_Charset_Code_Page(DEFAULT_CHARSET);
    int result = 1;
    for (const auto& [family, info] : faces) {
        char name[LF_FULLFACESIZE];
        Utf8_To_Codepage(codePage, family.c_str(), name, sizeof(name));
        for (const Script& script : Scripts) {
            if (info.charsets.count(script.charset) == 0) continue;
            // Built afresh for each call, so nothing a callback writes into it carries over to the
            // next entry.
            ENUMLOGFONTEXA face{};
            Copy_Name(face.elfLogFont.lfFaceName, LF_FACESIZE, name);
            Copy_Name(face.elfFullName, LF_FULLFACESIZE, name);
            Copy_Name(face.elfStyle, LF_FACESIZE, "Regular");
            Copy_Name(face.elfScript, LF_FACESIZE, script.name);
            face.elfLogFont.lfCharSet = script.charset;
            face.elfLogFont.lfWeight = FW_NORMAL;
            NEWTEXTMETRICEXA metrics{};
            metrics.ntmTm.tmCharSet = script.charset;
            result = callback(&face, &metrics, info.scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE,
                              data);
            // A zero from the callback ends the enumeration; the fontconfig objects are already
            // released by now.
            if (result == 0) return 0;
        }
    }
    return result;
}
