/*
 * Holds one target at a time, either a unit or a fixed ground point. SetUnit takes a reference
 * that Release gives back, so a filled holder must be released before it is set again. GetPosition
 * rereads a held unit's place, while a ground point stays as stored.
 */
#include "units/unit/unit_target.h"

#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"

namespace {
constexpr u32 RELEASE_TRACE = 99995401;
}  // namespace

i32 UnitTarget::SetUnit(K2Object* target, u32 trace) {
    if (!target) return 0;
    if (inUse) System_Error(4334334);
    unit = target;
    i16 p[3];
    target->GetPosition(p);
    x = p[0];
    y = p[1];
    z = p[2];
    target->AddRef(0, trace);
    inUse = 1;
    return 1;
}

i32 UnitTarget::SetPosition(u32 xy, i32 pz) {
    if (inUse) System_Error(4334333);
    unit = nullptr;
    x = Packed_X(xy);
    y = Packed_Y(xy);
    z = static_cast<i16>(pz);
    inUse = 1;
    return 1;
}

i32 UnitTarget::Release() {
    i32 result = 0;
    if (inUse && unit) {
        result = unit->Release(0, RELEASE_TRACE);
        unit = nullptr;
    }
    inUse = 0;
    return result;
}

i16* UnitTarget::GetPosition() {
    if (!inUse) return nullptr;
    if (unit) {
        i16 p[3];
        unit->GetPosition(p);
        x = p[0];
        y = p[1];
        z = p[2];
    }
    return &x;
}
