// The event table in a saved game. A cell entry is saved as its slot and a
// fixed placeholder where the in-memory link was; loading relinks the
// entries from the rectangle, which is checked against the grid first.
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "world/events/map_events.h"
#include "world/map/map.h"

namespace {

constexpr u32 ENTRY_LINK_PLACEHOLDER = 0;

i32 SL_Event(SaveLoadManager* s, GmEvent* e) {
    return s->SL4(&e->kind) && s->SL4(&e->value) && s->SL4(&e->unit) && s->SL4(&e->other) &&
           s->SL4(&e->column) && s->SL4(&e->row) && s->SL4(&e->extra);
}

i32 Entry_Count(i32 topLeft, i32 bottomRight) {
    const u32 ul = static_cast<u32>(topLeft);
    const u32 lr = static_cast<u32>(bottomRight);
    return (Packed_X(lr) - Packed_X(ul) + 1) * (Packed_Y(lr) - Packed_Y(ul) + 1);
}

// A saved rectangle must lie on the grid and cover a cell at least.
bool Rect_On_Grid(i32 topLeft, i32 bottomRight) {
    Map* m = CurrentMap;
    if (!m || !m->columns) return false;
    const u32 ul = static_cast<u32>(topLeft);
    const u32 lr = static_cast<u32>(bottomRight);
    return Packed_X(ul) >= 0 && Packed_Y(ul) >= 0 && Packed_X(lr) < m->objectColumns &&
           Packed_Y(lr) < m->objectRows && Packed_X(lr) >= Packed_X(ul) &&
           Packed_Y(lr) >= Packed_Y(ul);
}

i32 Save_Region(SaveLoadManager* s, MapEventRegion& region) {
    if (!s->SL1(&region.used) || !s->SL4(&region.topLeft) || !s->SL4(&region.bottomRight) ||
        !SL_Event(s, region.event))
        return 0;
    const i32 count = Entry_Count(region.topLeft, region.bottomRight);
    for (i32 k = 0; k < count; ++k) {
        u32 link = ENTRY_LINK_PLACEHOLDER;
        if (!s->SL2(&region.entries[k].slot) || !s->SL4(&link)) return 0;
    }
    return 1;
}

}  // namespace

i32 MapEventRegion::SL(SaveLoadManager* s, i16 slot) {
    if (!s->IsLoading()) return Save_Region(s, *this);
    MapEventRegion loaded{};
    if (!s->SL1(&loaded.used) || !s->SL4(&loaded.topLeft) || !s->SL4(&loaded.bottomRight) ||
        !Rect_On_Grid(loaded.topLeft, loaded.bottomRight))
        return 0;
    const i32 count = Entry_Count(loaded.topLeft, loaded.bottomRight);
    loaded.event = static_cast<GmEvent*>(New_Mem(sizeof(GmEvent)));
    loaded.entries =
        static_cast<MapEventEntry*>(New_Mem(static_cast<u32>(count) * sizeof(MapEventEntry)));
    bool ok = loaded.event && loaded.entries && SL_Event(s, loaded.event);
    for (i32 k = 0; ok && k < count; ++k) {
        u32 link = 0;
        // Every entry names its own record; the link is not read back.
        ok = s->SL2(&loaded.entries[k].slot) && s->SL4(&link) && loaded.entries[k].slot == slot;
    }
    if (!ok) {
        if (loaded.event) Free_Mem(loaded.event);
        if (loaded.entries) Free_Mem(loaded.entries);
        return 0;
    }
    loaded.used = 1;
    *this = loaded;
    const u32 ul = static_cast<u32>(topLeft);
    const u32 lr = static_cast<u32>(bottomRight);
    i32 k = 0;
    for (i32 c = Packed_X(ul); c <= Packed_X(lr); ++c)
        for (i32 r = Packed_Y(ul); r <= Packed_Y(lr); ++r) {
            event->column = c;
            event->row = r;
            CurrentMap->Cell(c, r)->AddEventEntry(slot, &entries[k++]);
        }
    return 1;
}

i32 SLGameMapVar(SaveLoadManager* s) {
    u8 check = MAP_EVENT_SL_CHECK;
    if (!s->SL1(&check)) return 0;
    // Only a load can read another byte: a damaged save, refused.
    if (check != MAP_EVENT_SL_CHECK) return 0;
    for (i16 slot = 0; slot < MAP_EVENT_SLOTS; ++slot) {
        MapEventRegion& region = Map_Event_Regions[slot];
        if (s->IsDigest() && !region.used) {
            // Most slots are empty: a digest takes a run of their zero words
            // in one copy.
            static u8 zeroWords[MAP_EVENT_SLOTS * sizeof(i32)] = {};
            i16 end = slot + 1;
            while (end < MAP_EVENT_SLOTS && !Map_Event_Regions[end].used) ++end;
            s->SLBytes(zeroWords, static_cast<u32>(end - slot) * sizeof(i32));
            slot = static_cast<i16>(end - 1);
            continue;
        }
        i32 present = region.used ? 1 : 0;
        if (!s->SL4(&present)) return 0;
        if (!s->IsLoading()) {
            if (present && !region.SL(s, slot)) return 0;
            continue;
        }
        // A loaded table replaces whatever the map held.
        if (region.used) Map_UnregisterEvent(slot);
        if (present && !region.SL(s, slot)) return 0;
    }
    return 1;
}
