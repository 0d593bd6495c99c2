// Placeholder until the work state lands.
#include "units/unit/work_state.h"

i32 GetWorkState(K2Object*, float values[2]) {
    values[0] = 0;
    values[1] = 0;
    return 5;
}
