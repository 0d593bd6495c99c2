// The enemy watch: a map event region over the cells around the unit, and
// a target picked at once.
#include "units/unit/unit.h"

i32 Unit::StartWatch() {
    return 1;
}

i32 Unit::StopWatch() {
    return 1;
}
