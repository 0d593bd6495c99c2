#include "engine/sprites/hmx_shared.h"

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/file_layer.h"
#include "engine/files/pack.h"
#include "engine/memory/arena.h"
#include "engine/sprites/palette.h"

namespace {

// Everything the loaded bytes depend on: the pack entry they come from and
// the screen layout their colours are converted to.
struct SetSource {
    u32 packSerial;
    u32 entry;
    i32 screenFormat;
    u8 shifts[3];

    bool operator<(const SetSource& o) const {
        return std::tie(packSerial, entry, screenFormat, shifts[0], shifts[1], shifts[2]) <
               std::tie(o.packSerial, o.entry, o.screenFormat, o.shifts[0], o.shifts[1],
                        o.shifts[2]);
    }
};

struct SharedSet {
    HMXSprite set;
    // A paletted set finds its palette by name on every load, as a load of
    // its own does: the palette cache may have been emptied since.
    char paletteName[PALETTE_NAME_SIZE + 1];
    i32 holders;
};

std::mutex g_lock;
std::map<SetSource, SharedSet> g_sets;
std::map<const u8*, SetSource> g_sourceOf;

// The source of the set NAME, or false when it is not read from a pack, or
// its frames would go to an arena (freed as a whole, not block by block).
bool Source_Of(const char* name, SetSource* source) {
    if (Arena_Is_Enabled() && Arena_Count() > 0) return false;
    FileHandle h = Open_File(name, "HMX");
    if (h == -1) return false;
    const bool packed = Pack_Source(h, &source->packSerial, &source->entry) != 0;
    Close_File(h);
    source->screenFormat = Screen_Format;
    source->shifts[0] = Red_Shift;
    source->shifts[1] = Green_Shift;
    source->shifts[2] = Blue_Shift;
    return packed;
}

bool Paletted(const HMXSprite& set) {
    return set.flags == HMX_FLAGS_PALETTED;
}

// Frames that a shared set still holds are never handed out again, so a
// record of a block that a fresh load just got is stale: its holders were
// dropped with the whole heap and never let go.
void Forget_Stale(const u8* data) {
    auto stale = g_sourceOf.find(data);
    if (stale == g_sourceOf.end()) return;
    g_sets.erase(stale->second);
    g_sourceOf.erase(stale);
}

}  // namespace

i32 HMX_Load_Screen_Shared(HMXSprite* set, const char* name) {
    SetSource source{};
    const bool shareable = Source_Of(name, &source);
    std::lock_guard<std::mutex> hold(g_lock);
    if (!shareable) {
        const i32 loaded = HMX_Load_Screen(set, name);
        if (set->data) Forget_Stale(set->data);
        return loaded;
    }
    auto found = g_sets.find(source);
    if (found != g_sets.end()) {
        SharedSet& shared = found->second;
        Palette* palette = nullptr;
        if (Paletted(shared.set)) {
            palette = Palette_Load(shared.paletteName);
            if (!palette) return 0;
        }
        *set = shared.set;
        set->palette = palette;
        ++shared.holders;
        return 1;
    }
    const i32 loaded = HMX_Load_Screen(set, name);
    if (set->data) Forget_Stale(set->data);
    if (!loaded) return 0;
    SharedSet shared{*set, {}, 1};
    if (Paletted(*set)) std::strncpy(shared.paletteName, set->palette->name, PALETTE_NAME_SIZE);
    g_sets.emplace(source, shared);
    g_sourceOf.emplace(set->data, source);
    return 1;
}

void HMX_Free_Shared(HMXSprite* set) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto source = set->data ? g_sourceOf.find(set->data) : g_sourceOf.end();
    if (source == g_sourceOf.end()) {
        HMX_Free(set);
    } else if (auto shared = g_sets.find(source->second); --shared->second.holders == 0) {
        g_sets.erase(shared);
        g_sourceOf.erase(source);
        HMX_Free(set);
    }
    HMX_Init(set);
}

i32 HMX_Shared_Holders(const HMXSprite* set) {
    std::lock_guard<std::mutex> hold(g_lock);
    auto source = set->data ? g_sourceOf.find(set->data) : g_sourceOf.end();
    return source == g_sourceOf.end() ? 0 : g_sets.at(source->second).holders;
}
