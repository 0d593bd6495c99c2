// Loading the Glide library and binding its entries by their exported
// stdcall names.
#include <cstring>

#include "render3d/glide/glide_driver.h"

GlideEntries Glide;

namespace {

constexpr const char* kLibrary = "glide2x.dll";

struct EntryName {
    const char* name;
    bool called;  // the driver calls it: a library without it cannot be used
};

// In binding order, the order of the members of GlideEntries.
constexpr EntryName kEntries[] = {
    {"_grGlideInit@0", true},
    {"_grSstQueryHardware@4", true},
    {"_grSstQueryBoards@4", true},
    {"_grGlideShutdown@0", true},
    {"_grSstSelect@4", true},
    {"_grSstWinClose@0", true},
    {"_grSstWinOpen@28", true},
    {"_grSstControl@4", false},
    {"_grTexCombineFunction@8", false},
    {"_grChromakeyValue@4", true},
    {"_grAlphaTestReferenceValue@4", true},
    {"_grTexDownloadTable@12", true},
    {"_grTexDownloadTablePartial@20", true},
    {"_grRenderBuffer@4", true},
    {"_grBufferClear@12", true},
    {"_grBufferSwap@4", true},
    {"_grSstStatus@0", false},
    {"_grSstIdle@0", true},
    {"_grSstIsBusy@0", false},
    {"_grClipWindow@16", true},
    {"_grColorCombine@20", true},
    {"_grAlphaCombine@20", true},
    {"_grAlphaBlendFunction@16", true},
    {"_grCullMode@4", true},
    {"_grTexFilterMode@12", true},
    {"_grDitherMode@4", true},
    {"_grChromakeyMode@4", true},
    {"_grAlphaTestFunction@4", true},
    {"_grDepthBufferMode@4", true},
    {"_grDepthBufferFunction@4", true},
    {"_grDepthMask@4", true},
    {"_grFogColorValue@4", true},
    {"_grFogMode@4", false},
    {"_grFogTable@4", false},
    {"_grLfbLock@24", true},
    {"_grLfbUnlock@8", true},
    {"_grLfbWriteRegion@32", true},
    {"_grLfbReadRegion@28", true},
    {"_grDrawTriangle@12", true},
    {"_grDrawLine@8", false},
    {"_grDrawPoint@4", false},
    {"_grGammaCorrectionValue@4", true},
    {"_grDepthBiasLevel@4", true},
    {"_grTexMipMapMode@12", true},
    {"_grTexCombine@28", true},
    {"_grTexCalcMemRequired@16", true},
    {"_grTexDownloadMipMap@16", true},
    {"_grTexMinAddress@4", true},
    {"_grTexMaxAddress@4", true},
    {"_grTexSource@16", true},
    {"_grTexClampMode@12", true},
    {"_grGlideGetVersion@4", true},
    {"_grAADrawTriangle@24", true},
    {"_grAADrawLine@8", false},
    {"_grHints@8", false},
    {"_grTexLodBiasValue@8", true},
    {"_grConstantColorValue@4", true},
    {"_grColorMask@8", true},
};

constexpr size_t kEntryCount = sizeof kEntries / sizeof kEntries[0];
static_assert(kEntryCount == 58);
// Every member is one function pointer, in the order of the names.
static_assert(sizeof(GlideEntries) == kEntryCount * sizeof(FARPROC));

}  // namespace

i32 Glide_Load_Library() {
    GlideDriverState& s = Glide_State;
    if (s.library) return 1;
    HMODULE library = LoadLibraryA(kLibrary);
    if (!library) return 0;
    GlideEntries bound{};
    auto* slots = reinterpret_cast<unsigned char*>(&bound);
    bool complete = true;
    for (size_t i = 0; i < kEntryCount; ++i) {
        FARPROC entry = GetProcAddress(library, kEntries[i].name);
        if (!entry && kEntries[i].called) complete = false;
        std::memcpy(slots + i * sizeof(FARPROC), &entry, sizeof entry);
    }
    // A library without an entry the driver calls is not the library asked
    // for: calling through the hole would end the program.
    if (!complete) {
        FreeLibrary(library);
        return 0;
    }
    Glide = bound;
    s.library = library;
    s.triangle = Glide.grDrawTriangle;
    return 1;
}

void Glide_Unload_Library() {
    GlideDriverState& s = Glide_State;
    if (!s.library) return;
    FreeLibrary(s.library);
    s.library = nullptr;
    Glide = GlideEntries{};
    s.triangle = nullptr;
}
