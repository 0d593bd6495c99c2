// Shared motions: registered once by name, they pose any model through its
// skeleton. Ids are MOTION_FIRST_SHARED_ID + the entry's index.
#include <strings.h>

#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/memory/heap.h"
#include "render3d/models/motion.h"

namespace {

struct SharedEntry {
    char name[MOTION_REGISTRY_NAME_SIZE];
    Motion3D* motion;
};

SharedEntry Registry[MOTION_REGISTRY_SIZE];
i32 RegistryCount = 0;

}  // namespace

i32 Motion3D_Register(const char* name) {
    // The name must fit an entry with its terminator, so one of exactly MOTION_REGISTRY_NAME_SIZE
    // characters is refused with 0.
    if (!name || std::strlen(name) >= MOTION_REGISTRY_NAME_SIZE) return 0;
    for (i32 i = 0; i < RegistryCount; ++i)
        if (strcasecmp(Registry[i].name, name) == 0) return MOTION_FIRST_SHARED_ID + i;
    if (RegistryCount == MOTION_REGISTRY_SIZE) Abort_With_Lib(2000040);
    // Opened with skeleton tracks, since no model is bound here. A failed open leaves the registry
    // unchanged, so a later call tries again.
    Motion3D* motion = Motion3D_Open(name, 1);
    if (!motion) return 0;
    SharedEntry& entry = Registry[RegistryCount];
    std::strcpy(entry.name, name);
    entry.motion = motion;
    // The old count is the new entry's index: with two entries held, the third gets
    // MOTION_FIRST_SHARED_ID + 2.
    return MOTION_FIRST_SHARED_ID + RegistryCount++;
}

// Returns how many motions were freed. Pointers from Motion3D_Shared dangle afterwards, and later
// registrations hand out the same ids again.
i32 Motion3D_Free_All() {
    i32 count = RegistryCount;
    for (i32 i = 0; i < RegistryCount; ++i) {
        Motion3D_Destroy(Registry[i].motion);
        Free_Mem(Registry[i].motion);
        Registry[i] = SharedEntry{};
    }
    RegistryCount = 0;
    return count;
}

Motion3D* Motion3D_Shared(i32 id) {
    i32 index = id - MOTION_FIRST_SHARED_ID;
    if (index < 0 || index >= RegistryCount) return nullptr;
    return Registry[index].motion;
}
