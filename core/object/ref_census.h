// The references that a loaded game's holders take on its objects, counted
// from the holders themselves: tasks, orders, target holders, owned parts,
// lists and registries. Each library counts the holders it owns through a
// counter it adds at start-up.
//
// A saved reference count lower than what the holders will give back would
// have the object deleted while still held, so a load whose counts do not
// cover their holders is refused. A count above them is kept: some holders
// (the duels) are not saved, and the references they held stay with their
// objects as they would have in the running game.
#pragma once

#include <unordered_map>

#include "platform/types.h"

class K2Object;

class RefCensus {
  public:
    // One reference more on the object; null is ignored.
    void Add(K2Object* o, i32 n = 1);
    // The object of a saved instance index; -1, an index outside the table
    // or an empty slot add nothing.
    void Add_Index(i32 index);
    i32 Of(const K2Object* o) const;

  private:
    std::unordered_map<const K2Object*, i32> held_;
};

using RefCounter = void (*)(RefCensus& census);

// Adds a counter once; the census runs them in the order they were added.
void Add_Ref_Counter(RefCounter counter);
// The references every counter counts.
void Count_Held_References(RefCensus& census);

// The load check: 1 when every counted object of the instance table has a
// reference count at least what its holders hold. An object that counts
// no references (a plain weapon, a tile) is passed over.
i32 Held_References_Covered();
