// Counted references: every holder of an object that outlives a call holds
// one; the last release hands the object to the delayed deletion.
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "engine/base/game_services.h"

// Needs a count of at least one: an object whose last reference is gone cannot be taken up again.
// Gives the new count.
i32 K2ObjChild::AddRef(i32 uniqNum, u32 info) {
    if (refCount == 0) {
        Report_System_Error(8266552, "referenceCount = 0, K2ObjChild::AddRef( %u, %u )\n",
                            static_cast<u32>(uniqNum), info);
    }
    return ++refCount;
}

i32 K2ObjChild::Release(i32 uniqNum, u32 info) {
    --refCount;
    if (refCount < 0) {
        Report_System_Error(7801,
                            "invalid reference count = [%d], uniqNum = %d, info = %u, inst = %u\n",
                            refCount, uniqNum, info, static_cast<u32>(InstanceIndex()));
    }
    // Everything below runs for the last reference only.
    if (refCount > 0) return refCount;
    if (IsUnit() && (IsStructure() || IsGroundUnit()) && IsInPathMap()) {
        Report_System_Error(382672,
                            "Unit::Release... still inserted to PathMap, ID(%d), instance(%d)\n",
                            ID(), InstanceIndex());
    }
    // A cell of the grid would go on listing a deleted object, so RemoveFromMap has to come before
    // the last release.
    if (inMap) {
        Report_System_Error(3736261, "K2ObjChild::Release still in map, ID(%d), instance(%d)\n",
                            ID(), InstanceIndex());
    }
    // An object outside the instance table, with index -1, is deleted at once, so the caller's
    // pointer is dead on return.
    if (instanceIndex != -1)
        DeleteObjectLater(this);
    else
        delete this;
    return 0;
}
