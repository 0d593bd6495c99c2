// The sites' holders in the reference census: the workers a KI site or an
// ore building docks and the worker a village works.
#include "core/object/ref_census.h"
#include "units/worker/resource_sites.h"

void KiOre::Count_References(RefCensus& census) {
    Unit::Count_References(census);
    for (K2Object* worker : slots) census.Add(worker);
}

void Ore::Count_References(RefCensus& census) {
    Unit::Count_References(census);
    for (K2Object* worker : slots) census.Add(worker);
}

void Village::Count_References(RefCensus& census) {
    Unit::Count_References(census);
    census.Add_Index(linked);
}
