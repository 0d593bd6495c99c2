// The cells' lists of event entries and the posting on a unit's entry.
#include <vector>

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

// A listener may end areas, this cell's among them, or add new ones while
// the cell's events are posted: the entries are taken first, and each is
// posted only while it is still in the cell's list (its area still covers
// the cell). An area added during the post is not told of this entry.
void MapNode::PostEvents(K2Object* unit) {
    const i32 index = unit->InstanceIndex();
    std::vector<const MapEventEntry*> entries;
    entries.reserve(eventCount);
    for (const MapEventEntry* entry = events; entry; entry = entry->next) entries.push_back(entry);
    for (const MapEventEntry* taken : entries) {
        const MapEventEntry* entry = events;
        while (entry && entry != taken) entry = entry->next;
        if (!entry) continue;
        const MapEventRegion& region = Map_Event_Regions[entry->slot];
        if (region.used && region.event) {
            region.event->other = index;
            PostGmEvent(region.event);
        }
    }
}
