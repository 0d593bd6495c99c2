// Queries on the unit's posed shape. A unit that shows its weapon (property
// flag 0x100000) has the current weapon's shape attached at the hold group
// while it is asked.
#include "core/defs/object_def.h"
#include "core/shape/shape.h"
#include "units/unit/unit.h"

namespace {

constexpr u32 SHOWS_WEAPON = 0x100000;
constexpr i32 HOLD_GROUP = 6;

}  // namespace

// Weapon kind 2 is held at index 0, kind 3 at index 1, kind 4 at both.
bool Unit::Attach_Weapon_Shape() {
    if (!(propertyFlags & SHOWS_WEAPON) || !attacker) return false;
    K2Object* weapon = attacker->GetCurrentWeapon();
    Shape* held = weapon ? weapon->GetShape() : nullptr;
    ObjectDef* d = weapon ? weapon->GetDefinition() : nullptr;
    if (!held || !d) return false;
    const i32 kind = d->GetWeaponKind();
    if (kind != 2 && kind != 3 && kind != 4) return false;
    held->SetOrientation(0.0f, 0.0f, 0.0f);
    if (kind == 2 || kind == 4) shape->AttachToNode(HOLD_GROUP, 0, held);
    if (kind == 3 || kind == 4) shape->AttachToNode(HOLD_GROUP, 1, held);
    return true;
}

void Unit::Detach_Weapon_Shape() {
    shape->DetachFromNode(HOLD_GROUP, 0);
    shape->DetachFromNode(HOLD_GROUP, 1);
}

i32 Unit::ShapeTest(i32 a, i32* b, i32* c, i32* d) {
    if (!shape) return 0;
    const bool attached = Attach_Weapon_Shape();
    Pose(true, false);
    const i32 r = shape->GetFrameNodePoint(a, b, c, d);
    if (attached) Detach_Weapon_Shape();
    return r;
}

// The heading stands for both of the first two angles here.
i32 Unit::FindShapePoint(i32 point, i32* ox, i32* oy, i32* oz) {
    if (!shape) return 0;
    const bool attached = Attach_Weapon_Shape();
    Pose(true, false);
    shape->SetOrientation(heading, heading, roll);
    const i32 r = Find_Frame_Point(point, ox, oy, oz);
    if (attached) Detach_Weapon_Shape();
    return r;
}

void Unit::Ride_Point_From(bool second, i32 px, i32 py, i32 pz, i16* out) {
    i32 dx = 0;
    i32 dy = 0;
    i32 dz = 0;
    if (shape) {
        shape->SetDrawZ(pz);
        shape->SetScale(scaleX);
        shape->SetFrame(frame);
        shape->SetOrientation(heading, pitch, roll);
        const i32 found =
            second ? shape->GetRidePoint(0, &dx, &dy, &dz) : shape->GetMergePoint(0, &dx, &dy, &dz);
        if (!found) dx = dy = dz = 0;
    }
    out[0] = static_cast<i16>(px + dx);
    out[1] = static_cast<i16>(py + dy);
    out[2] = static_cast<i16>(pz + dz);
}

void Unit::GetRidePoint(i16* out) {
    Ride_Point_From(false, x, y, z, out);
}

void Unit::GetRidePoint2(i16* out) {
    Ride_Point_From(true, x, y, z, out);
}
