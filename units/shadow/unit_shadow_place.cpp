// Where the shadow stands relative to its owner, and the rectangle it covers.
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "units/shadow/unit_shadow.h"
#include "units/unit/hero_kinds.h"
#include "world/map/map.h"

namespace {
// The kind whose shadow falls a little below it.
constexpr u16 LOW_SHADOW_KIND = 1103;
constexpr i32 AIRBORNE_DX = 5;
constexpr i32 AIRBORNE_DY = 45;
// An outline shadow lies this far right of its owner.
constexpr i32 OUTLINE_DX = 5;
constexpr u32 EFFECT2_RAISED = 16;
constexpr u32 EFFECT2_LIFTED = 2;

// The owner kind's display scale in y.
float Scale_Y_Of(K2Object* owner) {
    float sx = 1.0f;
    float sy = 1.0f;
    GetUnitScaleById(owner->ID(), &sx, &sy);
    return sy;
}

// A smaller kind's shadow moves up by the part of the span it lacks.
i32 Shrink(float scale, i32 span) {
    return static_cast<i32>((1.0f - scale) * static_cast<float>(span));
}
}  // namespace

// A shadow placed again while it is listed moves to the tile of its new
// place, as SetPosition moves it, and is not reported.
i32 UnitShadow::Place(u32 xy, i32 newZ) {
    SetAction(1);
    i32 py = Packed_Y(xy);
    if (owner && owner->IsGroundUnit()) py -= Shrink(Scale_Y_Of(owner), 33);
    if (inMap) {
        Map_Object_Grid.Reposition(this, &x, &y, &z, Packed_X(xy), py, newZ, shape != nullptr);
        OnPlaced();
        return 1;
    }
    return K2Object::Place(Pack_XY(Packed_X(xy), py), newZ);
}

i32 UnitShadow::SetPosition(u32 ownerXY, i32 newZ) {
    i32 nx = Packed_X(ownerXY);
    i32 ny = Packed_Y(ownerXY);
    if (owner && owner->GetLayer() != 0) {
        nx += AIRBORNE_DX;
        ny += AIRBORNE_DY;
    } else if (owner && owner->ID() == LOW_SHADOW_KIND) {
        ny += 5;
    } else if (owner) {
        ny -= Shrink(Scale_Y_Of(owner), 50);
    }
    if (owner && (owner->TestEffect(0, EFFECT2_RAISED) || owner->TestEffect(0, EFFECT2_LIFTED)))
        ny -= Shrink(scaleY, 33);
    return Map_Object_Grid.SetPosition(this, &x, &y, &z, Pack_XY(nx, ny), newZ, shape && inMap);
}

// An outline shadow covers its owner's rectangle moved to the shadow's place.
i32 UnitShadow::Compute_Rect() {
    if (ShadowNeedsOffset() == 1) {
        u32 ul = 0;
        u32 lr = 0;
        owner->CalcDrawUL(&ul);
        owner->CalcDrawLR(&lr);
        i16 at[3] = {0, 0, 0};
        owner->GetPosition(at);
        const i32 dy = y - at[1];
        drawUL = Pack_XY(Packed_X(ul) + OUTLINE_DX, Packed_Y(ul) + dy);
        drawLR = Pack_XY(Packed_X(lr) + OUTLINE_DX, Packed_Y(lr) + dy);
    } else {
        if (!shape) return 0;
        u32 a = 0;
        u32 b = 0;
        shape->GetBox(heading, scaleX, scaleY, &a, &b);
        drawUL = Pack_XY(x + Packed_X(a), y + Packed_Y(a));
        drawLR = Pack_XY(x + Packed_X(b), y + Packed_Y(b));
    }
    drawTile = drawTile2 = Pack_XY(x / OBJECT_CELL_SIZE, y / OBJECT_CELL_SIZE);
    return 1;
}

void UnitShadow::UpdateDrawRect() {
    Compute_Rect();
}

u32* UnitShadow::GetDrawUL(u32* out) {
    *out = drawUL;
    return out;
}

u32* UnitShadow::GetDrawLR(u32* out) {
    *out = drawLR;
    return out;
}

u32* UnitShadow::CalcDrawUL(u32* out) {
    if (!Compute_Rect())
        Report_System_Error(2053390, "UnitShadow::CalcDrawUL no shape, ID() = %d\n", ID());
    *out = drawUL;
    return out;
}

u32* UnitShadow::CalcDrawLR(u32* out) {
    if (!Compute_Rect())
        Report_System_Error(2053391, "UnitShadow::CalcDrawLR no shape, ID() = %d\n", ID());
    *out = drawLR;
    return out;
}

// The terrain cells of the shadow's column between its rectangle's top and
// bottom, each less one object cell.
i32 UnitShadow::GetSlopeUnder() {
    if (!CurrentMap) return 0;
    const i32 column = x / OBJECT_CELL_SIZE;
    const i32 top = (Packed_Y(drawUL) + 64) / 32;
    const i32 bottom = (Packed_Y(drawLR) - 64) / 32;
    return CurrentMap->GetSlopeKindInRect(Pack_XY(column, top), Pack_XY(column + 1, bottom + 1));
}
