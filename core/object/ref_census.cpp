/*
 * Checks reference counts against the holders: registered counters report what they hold into a
 * census, which is then compared with the count of each instance in use.
 */
#include "core/object/ref_census.h"

#include <algorithm>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"

namespace {

std::vector<RefCounter> g_counters;

// Objects that keep a count of their own: the drawable ones and the weapons
// that are map objects.
bool Counts_References(K2Object* o) {
    return dynamic_cast<K2ObjChild*>(o) != nullptr || o->GetMajorType() == MAJOR_WEAPON;
}

}  // namespace

void RefCensus::Add(K2Object* o, i32 n) {
    if (o) held_[o] += n;
}

void RefCensus::Add_Index(i32 index) {
    Add(Saved_Instance(index));
}

i32 RefCensus::Of(const K2Object* o) const {
    const auto found = held_.find(o);
    return found == held_.end() ? 0 : found->second;
}

void Add_Ref_Counter(RefCounter counter) {
    // A counter registered twice would report its holders twice and make sound counts look too
    // low.
    if (std::find(g_counters.begin(), g_counters.end(), counter) == g_counters.end())
        g_counters.push_back(counter);
}

void Count_Held_References(RefCensus& census) {
    for (RefCounter counter : g_counters) counter(census);
}

i32 Held_References_Covered() {
    RefCensus census;
    Count_Held_References(census);
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        K2Object* o = InstTbl[i];
        // Only a count below the known holders fails: 1 against 2 gives 0, while 3 against 2
        // passes.
        if (Counts_References(o) && o->GetRefCount() < census.Of(o)) return 0;
    }
    return 1;
}
