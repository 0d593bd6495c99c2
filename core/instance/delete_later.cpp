// Deleting a game object a while after its last use, so that whatever still
// looks at it this tick finds it intact.
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"

namespace {
constexpr u32 DELETE_DELAY_TICKS = 60;
}

void DeleteObjectLater(K2Object* object) {
    if (MajorScheduler) {
        AddTask(DeleteObjectTask, object, nullptr, DELETE_DELAY_TICKS);
        return;
    }
    delete object;
}

i32 DeleteObjectTask(Task* task) {
    delete static_cast<K2Object*>(task->firstArg);
    return 0;
}
