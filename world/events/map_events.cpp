// Registering and removing map event areas, and posting their events.
#include "world/events/map_events.h"

#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

// Keeps a fixed table of watched rectangles and ties each one to the map cells it covers.
// Registering takes a free record, links one entry per covered cell into that cell's list and
// keeps the event; a unit entering a cell reaches PostGmEvent through the cell's PostEvents.
// Unregistering unlinks the entries from the cells before their memory goes back. The table is
// independent of the map, so it is marked unused at a map's start and released at its end.
MapEventRegion Map_Event_Regions[MAP_EVENT_SLOTS];

namespace {

// Frees the event and the entry block and clears the record for reuse. Live cells must be unlinked
// first, since their lists point straight into that block.
void Free_Region(MapEventRegion& region) {
    if (region.event) Free_Mem(region.event);
    if (region.entries) Free_Mem(region.entries);
    region = {};
}

}  // namespace

i32 Map::RegisterEvent(GmEvent* event, u32 topLeftCell, u32 bottomRightCell) {
    if (!columns) return -1;
    // Clips the rectangle to the object grid: with 40 columns, x from -2 to 45 becomes 0 to 39.
    // One wholly outside ends with right below left, or bottom below top, and is refused.
    const i32 left = Packed_X(topLeftCell) < 0 ? 0 : Packed_X(topLeftCell);
    const i32 top = Packed_Y(topLeftCell) < 0 ? 0 : Packed_Y(topLeftCell);
    const i32 right =
        Packed_X(bottomRightCell) >= objectColumns ? objectColumns - 1 : Packed_X(bottomRightCell);
    const i32 bottom =
        Packed_Y(bottomRightCell) >= objectRows ? objectRows - 1 : Packed_Y(bottomRightCell);
    if (right < left || bottom < top) return -1;
    i32 slot = 0;
    while (slot < MAP_EVENT_SLOTS && Map_Event_Regions[slot].used) ++slot;
    if (slot == MAP_EVENT_SLOTS) return -1;
    const u32 count = static_cast<u32>((right - left + 1) * (bottom - top + 1));
    auto* entries = static_cast<MapEventEntry*>(New_Mem(count * sizeof(MapEventEntry)));
    if (!entries) Report_System_Error(1281239, "new EventNode ERROR in Map::RegisterEvent\n");
    MapEventRegion& region = Map_Event_Regions[slot];
    // From here the record owns the event; on the -1 returns above it still belongs to the caller.
    region = {1, event, entries, static_cast<i32>(Pack_XY(left, top)),
              static_cast<i32>(Pack_XY(right, bottom))};
    u32 k = 0;
    for (i32 c = left; c <= right; ++c)
        for (i32 r = top; r <= bottom; ++r) {
            event->column = c;
            event->row = r;
            columns[c][r].AddEventEntry(static_cast<i16>(slot), &entries[k++]);
        }
    return slot;
}

i32 Map::UnregisterEvent(i32 slot) {
    if (slot < 0 || slot >= MAP_EVENT_SLOTS || !Map_Event_Regions[slot].used) return 0;
    MapEventRegion& region = Map_Event_Regions[slot];
    const u32 ul = static_cast<u32>(region.topLeft);
    const u32 lr = static_cast<u32>(region.bottomRight);
    for (i32 c = Packed_X(ul); c <= Packed_X(lr); ++c)
        for (i32 r = Packed_Y(ul); r <= Packed_Y(lr); ++r)
            if (MapNode* cell = Cell(c, r)) cell->RemoveEventEntry(static_cast<i16>(slot));
    Free_Region(region);
    return 1;
}

i32 Map_RegisterUnitEvent(K2Object* unit, u32 topLeftCell, u32 bottomRightCell, i32 value) {
    if (!CurrentMap) return -1;
    auto* event = static_cast<GmEvent*>(New_Mem(sizeof(GmEvent)));
    if (!event) return -1;
    *event = {GM_EVENT_UNIT_AREA, value, unit->InstanceIndex(), -1, 0, 0, 0};
    const i32 slot = CurrentMap->RegisterEvent(event, topLeftCell, bottomRightCell);
    if (slot < 0) Free_Mem(event);
    return slot;
}

i32 Map_UnregisterEvent(i32 slot) {
    if (slot == -1 || !CurrentMap) return 0;
    return CurrentMap->UnregisterEvent(slot);
}

void PostGmEvent(const GmEvent* event) {
    if (World_Hooks.PostGmEvent) World_Hooks.PostGmEvent(event);
}

void Map_Events_MarkUnused() {
    for (MapEventRegion& region : Map_Event_Regions) region = {};
}

void Map_Events_Release() {
    for (i32 slot = 0; slot < MAP_EVENT_SLOTS; ++slot) {
        if (!Map_Event_Regions[slot].used) continue;
        // UnregisterEvent unlinks the cells first. Without a current map there are no cells to
        // reach, and the record is just freed.
        if (!CurrentMap || !CurrentMap->UnregisterEvent(slot)) Free_Region(Map_Event_Regions[slot]);
    }
}

void Install_Map_Event_Hooks() {
    World_Hooks.FireCellEvents = [](MapNode* cell, K2Object* unit) { cell->PostEvents(unit); };
    World_Hooks.UnregisterEventRegions = Map_Events_Release;
    World_Hooks.SLGameMapVar = SLGameMapVar;
}
