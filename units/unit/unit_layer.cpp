// The movement layer of a unit: flyers and airborne units are on layer 1,
// riders of a flyer on layer 2, everything else on the ground.
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"

namespace {

bool Flies(ObjectDef* d) {
    const i32 kind = d ? d->GetMovementKind() : 0;
    return kind == 3 || kind == 4;
}

}  // namespace

i32 Unit::GetLayer() {
    if (Flies(definition) || (effects2 & AIRBORNE)) return 1;
    if (IsRiding() && carrierIndex >= 0 && carrierIndex < _gMaxInstances) {
        K2Object* carrier = Index2Ptr(carrierIndex);
        if (carrier && Flies(carrier->GetDefinition())) return 2;
    }
    return 0;
}

i32 Unit::IsGroundUnit() {
    if (Flies(definition) || (effects2 & AIRBORNE)) return 0;
    if ((definition && definition->GetMovementKind() == 2) || IsStructure()) return 1;
    return 0;
}
