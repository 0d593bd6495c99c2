/*
 * Keeps one fixed table of lights that effects borrow by index, saves and loads it, and lends its
 * used entries to the renderer for a frame. A holder takes an index from AllocLight, fills the
 * entry through Index2Light and gives the index back with FreeLight. The used count and the free
 * flags must change together, because allocation, the frame loop and the load check rely on both
 * agreeing. Light_Table_Add_Frame and Light_Table_Remove_Frame work as a pair around the drawing
 * of a frame.
 */
#include "effects/light/light_table.h"

#include <memory>

#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "effects/shapes/scene_light.h"
#include "effects/shapes/scene_tables.h"
#include "engine/base/game_services.h"
#include "world/map/map.h"

LightTable Light_Table;

namespace {

void Clear_Entry(LightEntry& e) {
    e = LightEntry{};
    e.intensity = 1.0f;
    // Zero would pass for a renderer number, since Light_Table_Remove_Frame takes back whatever is
    // not -1.
    e.pointLight = -1;
    e.freeFlag = 1;
}

// Goes field by field, so the struct's padding stays out of the save: eight words, three bytes and
// two words make 32 + 3 + 8 = 43 bytes.
i32 SL_Entry(SaveLoadManager* s, LightEntry& e) {
    return s->SL4(&e.red) && s->SL4(&e.green) && s->SL4(&e.blue) && s->SL4(&e.intensity) &&
           s->SL4(&e.x) && s->SL4(&e.y) && s->SL4(&e.z) && s->SL4(&e.pointLight) &&
           s->SL1(&e.freeFlag) && s->SL1(&e.kind) && s->SL1(&e.zero) && s->SL4(&e.range) &&
           s->SL4(&e.colourScale);
}

// A count that the free flags contradict would let AllocLight hand out an
// entry in use or FreeLight count below zero.
bool Table_Agrees(const LightTable& t) {
    i32 used = 0;
    for (const LightEntry& e : t.entries) {
        // A flag of 2 would be neither free to AllocLight, which looks for 1, nor in use to the
        // count below.
        if (e.freeFlag > 1) return false;
        used += e.freeFlag == 0;
    }
    return t.usedCount == used && (t.fadeOutAllowed == 0 || t.fadeOutAllowed == 1);
}

i32 SL_Table(SaveLoadManager* s, LightTable& t) {
    if (!s->SL4(&t.usedCount)) return 0;
    for (LightEntry& e : t.entries)
        if (!SL_Entry(s, e)) return 0;
    return s->SL4(&t.fadeOutAllowed) && s->SL4(&t.fadeOutRequests) && s->SL4(&t.fadeInsStarted) &&
           s->SL4(&t.fadeOutsStarted);
}

}  // namespace

i32 AllocLight() {
    LightTable& t = Light_Table;
    if (t.usedCount >= LIGHT_TABLE_SIZE) return -1;
    for (i32 i = 0; i < LIGHT_TABLE_SIZE; ++i) {
        if (t.entries[i].freeFlag != 1) continue;
        // The entry still carries its last holder's values; the new holder has to write it before
        // the next frame.
        t.entries[i].freeFlag = 0;
        ++t.usedCount;
        return i;
    }
    return -1;
}

void FreeLight(i32 index) {
    if (index < 0 || index >= LIGHT_TABLE_SIZE)
        Report_System_Error(17236, "Invalid Light Index in FreeLight\n");
    // The count drops without a look at the flag, so a caller must hold the index and give it back
    // once.
    --Light_Table.usedCount;
    Light_Table.entries[index].freeFlag = 1;
}

LightEntry* Index2Light(i32 index) {
    if (index < 0 || index >= LIGHT_TABLE_SIZE)
        Report_System_Error(87262, "Invalid light index in Index2Light\n");
    LightEntry& e = Light_Table.entries[index];
    if (e.freeFlag) Report_System_Error(1235, "Light is not USED in Index2Light\n");
    return &e;
}

i32 ResetLights(i32 loading) {
    if (!loading) {
        LightTable& t = Light_Table;
        for (LightEntry& e : t.entries) Clear_Entry(e);
        t.usedCount = 0;
        t.fadeOutAllowed = 1;
        t.fadeOutRequests = t.fadeInsStarted = t.fadeOutsStarted = 0;
    }
    DeleteSceneLights();
    CreateSceneLights();
    return 1;
}

i32 SLLightTable(SaveLoadManager* s) {
    if (!s->IsLoading()) return SL_Table(s, Light_Table);
    // Loads into a separate table, so a short or contradictory save leaves the live one untouched.
    auto loaded = std::make_unique<LightTable>();
    if (!SL_Table(s, *loaded) || !Table_Agrees(*loaded)) return 0;
    Light_Table = *loaded;
    return 1;
}

void Light_Table_Add_Frame() {
    LightTable& t = Light_Table;
    u32 view = 0;
    Map_CopyViewOffset(&view);
    i32 seen = 0;
    // Stops once every used entry was seen: with entries 0, 4 and 9 in use the loop ends after 9.
    for (i32 i = 0; i < LIGHT_TABLE_SIZE && seen < t.usedCount; ++i) {
        LightEntry& e = t.entries[i];
        if (e.freeFlag) continue;
        ++seen;
        // A red of 0.5 goes over as 127.5 with colourScale set, and as 0.5 without.
        const float scale = e.colourScale ? 255.0f : 1.0f;
        e.pointLight =
            AddPointLight(e.x + Packed_X(view), e.y + Packed_Y(view), e.z, e.red * scale,
                          e.green * scale, e.blue * scale, e.intensity, e.kind, e.range, nullptr);
    }
}

// The numbers go back to -1, so a saved game never holds a frame's numbers.
void Light_Table_Remove_Frame() {
    for (LightEntry& e : Light_Table.entries) {
        // The number decides, not the free flag, so an entry freed since the add still has its
        // light taken back.
        if (e.pointLight != -1) RemovePointLight(e.pointLight);
        e.pointLight = -1;
    }
}
