// The mothership and its escorts in the reference census: each holds the
// other while an escort has its place.
#include "core/object/ref_census.h"
#include "units/asoozel/asoozel_mir_b.h"

void AsoozelMirB::Count_References(RefCensus& census) {
    Unit::Count_References(census);
    for (const Place& p : places) census.Add(p.part);
}

void AsoozelMirC::Count_References(RefCensus& census) {
    Unit::Count_References(census);
    census.Add(mothership);
}
