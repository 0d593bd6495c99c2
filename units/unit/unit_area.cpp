// The rectangles a unit covers: its area for placement and sight, its cell
// rectangle on the map, its path-grid block and its footprint.
#include "core/defs/object_def.h"
#include "core/shape/shape.h"
#include "core/shell/game_info.h"
#include "engine/display/display_state.h"
#include "units/motion/motion.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 SMALL_TOWER = 1517;
constexpr i32 MINIMAP_CELL = 32;
constexpr i32 SMALL_TOWER_HALF = 20;

struct Box {
    i32 left, top, right, bottom;
};

Box Definition_Area(ObjectDef* d) {
    return {d->GetAreaLeft(), d->GetAreaTop(), d->GetAreaRight(), d->GetAreaBottom()};
}

bool Is_Empty(const Box& b) {
    return b.left == 0 && b.top == 0 && b.right == 0 && b.bottom == 0;
}

Box Shape_Box(const Shape* s) {
    const ShapeBox b = s->GetFrameBox();
    return {b.left, b.top, b.right, b.bottom};
}

void Write_Box(const Box& b, i32 dx, i32 dy, u32* ul, u32* lr) {
    *ul = Pack_XY(b.left + dx, b.top + dy);
    *lr = Pack_XY(b.right + dx, b.bottom + dy);
}

}  // namespace

// Gives the scaled box relative to the unit's position, from the definition or else from the shape
// shown. On a 0 result the four sides are left unwritten, but fromShape is set.
i32 Unit::Area_Box(i32* left, i32* top, i32* right, i32* bottom, bool* fromShape) {
    Box b = Definition_Area(definition);
    *fromShape = Is_Empty(b);
    if (*fromShape) {
        // A unit without a shape is put into action 1 to get one, so a mere question about its
        // area can change its action.
        if (motionTable && !shape) SetAction(1);
        if (!shape) return 0;
        b = Shape_Box(shape);
    }
    // The casts cut toward zero, so a box centred on the unit stays centred: -15 and 15 at scale
    // 1.5 become -22 and 22.
    if (scaleX != 1.0f) {
        b.left = static_cast<i32>(static_cast<float>(b.left) * scaleX);
        b.right = static_cast<i32>(static_cast<float>(b.right) * scaleX);
    }
    if (scaleY != 1.0f) {
        b.top = static_cast<i32>(static_cast<float>(b.top) * scaleY);
        b.bottom = static_cast<i32>(static_cast<float>(b.bottom) * scaleY);
    }
    *left = b.left;
    *top = b.top;
    *right = b.right;
    *bottom = b.bottom;
    return 1;
}

// Measured from the caller's origin instead of x and y, so a place can be tried before the unit
// stands there.
i32 Unit::GetAreaRect(u32 origin, i32, u32* ul, u32* lr) {
    Box b{};
    bool fromShape = false;
    if (!Area_Box(&b.left, &b.top, &b.right, &b.bottom, &fromShape)) return 0;
    Write_Box(b, Packed_X(origin), Packed_Y(origin), ul, lr);
    return 1;
}

i32 Unit::GetCellRect(i32, u32* ul, u32* lr) {
    Box b{};
    bool fromShape = false;
    if (!Area_Box(&b.left, &b.top, &b.right, &b.bottom, &fromShape)) return 0;
    // The fixed square replaces the shape's box after scaling, so the unit's scale has no effect
    // on it; at x 100 it spans 80 to 120.
    if (fromShape && ID() == SMALL_TOWER)
        b = {-SMALL_TOWER_HALF, -SMALL_TOWER_HALF, SMALL_TOWER_HALF, SMALL_TOWER_HALF};
    Write_Box(b, x, y, ul, lr);
    return 1;
}

// Unscaled, and from the first frame of action 1 rather than the frame shown,
// so that the block does not change with the animation.
i32 Unit::GetPathRect(u32* ul, u32* lr) {
    Box b = Definition_Area(definition);
    if (Is_Empty(b)) {
        // Tested before the shape lookup, so this kind gets its block even without a motion table.
        if (ID() == SMALL_TOWER) {
            b = {-SMALL_TOWER_HALF, -SMALL_TOWER_HALF, SMALL_TOWER_HALF, SMALL_TOWER_HALF};
        } else {
            // Read from the motion table and not through SetAction, which leaves the unit's action
            // alone.
            Shape* s = motionTable ? motionTable->GetShape(1, 1, 1) : nullptr;
            if (!s) return 0;
            b = Shape_Box(s);
        }
    }
    Write_Box(b, x, y, ul, lr);
    return 1;
}

i32 Unit::GetFootprintKind() {
    return definition->GetFootprintKind();
}

i32 Unit::GetFootprintFlags() {
    return definition->GetFootprintFlags();
}

u32* Unit::GetFootprintOffset(u32* out) {
    *out = Pack_XY(definition->GetFootprintLeft(), definition->GetFootprintTop());
    return out;
}

// Right and Bottom are packed as they stand; Left and Top are not subtracted.
u32* Unit::GetFootprintSize(u32* out) {
    *out = Pack_XY(definition->GetFootprintRight(), definition->GetFootprintBottom());
    return out;
}

i32 Unit::IsAtPoint(const i16* point) {
    if (point[2] != GetDrawZ()) return 0;
    u32 ul = 0;
    u32 lr = 0;
    if (!GetCellRect(0, &ul, &lr)) return 0;
    // The edges belong to the rectangle: with sides at 80 and 120, both 80 and 120 hit.
    return point[0] >= Packed_X(ul) && point[0] <= Packed_X(lr) && point[1] >= Packed_Y(ul) &&
           point[1] <= Packed_Y(lr);
}

// A structure shows on the 2 x 2 cells from its own; a cloaked enemy not
// at all.
i16 Unit::GetMinimapColour(i32 cellX, i32 cellY) {
    const i32 cx = x / MINIMAP_CELL;
    const i32 cy = y / MINIMAP_CELL;
    // A unit at x 100 lies in cell 3; a structure there also answers for cell 4.
    const i32 span = IsStructure() ? 1 : 0;
    if (cellX < cx || cellX > cx + span || cellY < cy || cellY > cy + span) return 0;
    GameInfoManager* info = GetGameInfoManager();
    Team* local = info ? info->localTeam : nullptr;
    // With no local team, or a team number past the limit, a cloaked unit counts as unseen. The
    // limit is tested before IsAllied gets the number.
    if (IsCloaked() && !(local && team < MAX_TEAMS && local->IsAllied(team))) return 0;
    u8 rgb[3] = {0, 0, 0};
    if (!Unit_Hooks.teamColour || !Unit_Hooks.teamColour(team, rgb)) return 0;
    if (!Driver_Table.Drv_Make_Color) return 0;
    return static_cast<i16>(Driver_Table.Drv_Make_Color(rgb[0], rgb[1], rgb[2]));
}

void Unit::UpdateShareSight() {
    sharesSight =
        Unit_Hooks.localTeamCanSeeUnit ? static_cast<u8>(Unit_Hooks.localTeamCanSeeUnit(this)) : 0;
}

void Unit::SetNoBlock(i32 v) {
    // Compared after narrowing to the byte that is stored, so setting the same value again does
    // not redo the path block.
    if (static_cast<u8>(v) == noBlock) return;
    noBlock = static_cast<u8>(v);
    UpdatePathBlock();
}
