// A village works one worker at a time for food and never runs out.
#include "core/instance/instance_table.h"
#include "units/worker/resource_sites.h"

namespace {
constexpr u32 LINK_REF = 99996401;
}  // namespace

i32 Village::Dock(i16* point, K2Object*) {
    return Image_Dock_Point(this, point);
}

i32 Village::CanDock(K2Object* worker) {
    if (!worker || worker->GetLifeState() == LIFE_DEAD) return 0;
    K2Object* current = linked >= 0 ? Saved_Instance(linked) : nullptr;
    if (current && current->GetLifeState() == 0) return 0;
    // A worker that died here is let go before the next is linked.
    if (current) current->Release(0, LINK_REF);
    linked = static_cast<i16>(worker->InstanceIndex());
    worker->AddRef(0, LINK_REF);
    return 1;
}

i32 Village::LeaveDock(K2Object* worker, i32) {
    if (!worker || linked < 0 || worker->InstanceIndex() != linked) return 0;
    worker->Release(0, LINK_REF);
    linked = -1;
    return 1;
}

i32 Village::Destroy() {
    if (K2Object* current = linked >= 0 ? Saved_Instance(linked) : nullptr)
        current->Release(0, LINK_REF);
    linked = -1;
    return Unit::Destroy();
}
