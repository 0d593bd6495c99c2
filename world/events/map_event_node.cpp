// The cells' lists of event entries and the posting on a unit's entry.
#include "core/object/k2object.h"
#include "world/events/map_events.h"
#include "world/map/map_node.h"

void MapNode::AddEventEntry(i16 slot, MapEventEntry* entry) {
    entry->slot = slot;
    entry->next = events;
    events = entry;
    ++eventCount;
}

i32 MapNode::RemoveEventEntry(i16 slot) {
    for (MapEventEntry** link = &events; *link; link = &(*link)->next) {
        if ((*link)->slot != slot) continue;
        *link = (*link)->next;
        --eventCount;
        return 1;
    }
    return 0;
}

void MapNode::PostEvents(K2Object* unit) {
    const i32 index = unit->InstanceIndex();
    for (MapEventEntry* entry = events; entry;) {
        // Read on first: a listener may end the area it was told of.
        MapEventEntry* next = entry->next;
        const MapEventRegion& region = Map_Event_Regions[entry->slot];
        if (region.used && region.event) {
            region.event->other = index;
            PostGmEvent(region.event);
        }
        entry = next;
    }
}
