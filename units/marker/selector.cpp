/*
 * Keeps a unit's selection marker as an object on the map grid and draws it with the owner's two
 * bars. The constructor resolves the definition and takes the bar shapes, while the marker shape
 * is picked later, by Place or SetAction, and until then the marker cannot be listed on the grid.
 * The draw rectangle is rebuilt from the position and the shapes' boxes. While listed, the object
 * is found by the cell of its position, so the position must change through SetPosition.
 */
#include "units/marker/selector.h"

#include <algorithm>
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"

namespace {
constexpr i32 MARKER_ACTION = 1;
constexpr i32 HP_BAR_ACTION = 2;
constexpr i32 MP_BAR_ACTION = 3;

// The motion of a kind by its definition's name.
Motion* Motion_Of(ObjectDef* definition) {
    char file[16];
    // The buffer holds a name of up to 11 characters with the extension and the closing null;
    // snprintf cuts a longer one.
    std::snprintf(file, sizeof file, "%s.MOT", definition->GetName());
    return Get_Motion(definition->GetID(), file);
}

// Widens the rectangle over the shape's stored box.
void Widen(const Shape* shape, i32* left, i32* top, i32* right, i32* bottom) {
    const ShapeBox b = shape->GetFrameBox();
    *left = std::min(*left, static_cast<i32>(b.left));
    *top = std::min(*top, static_cast<i32>(b.top));
    *right = std::max(*right, static_cast<i32>(b.right));
    *bottom = std::max(*bottom, static_cast<i32>(b.bottom));
}
}  // namespace

Selector::Selector(K2Object* o) : owner(o) {
    ObjectDef* ownerDefinition = owner->GetDefinition();
    id = static_cast<u16>(ownerDefinition ? ownerDefinition->GetSelectorId() : 0);
    definition = Load_Definition(id);
    if (!definition)
        Report_System_Error(50000,
                            "Load_Definition Error in Selector::Selector, objID(%d), ownerID(%d)\n",
                            id, owner->ID());
    // The marker stays null here, so Insert2Map refuses the object until SetAction has chosen a
    // picture.
    Take_Shapes(false);
}

// With withMarker, as on load, the marker is set directly instead of through SetMotion, which
// would reset the frame and frame count just read from the save. The shapes belong to the motion,
// so they are never deleted here.
void Selector::Take_Shapes(bool withMarker) {
    motion = Motion_Of(definition);
    hpBar = motion ? motion->GetShape(HP_BAR_ACTION, 1, 1) : nullptr;
    mpBar = motion ? motion->GetShape(MP_BAR_ACTION, 1, 1) : nullptr;
    if (withMarker) marker = motion ? motion->GetShape(MARKER_ACTION, 1, 1) : nullptr;
}

i32 Selector::SetAction(i32 action) {
    Shape* shape = motion ? motion->GetShape(action, 1, 1) : nullptr;
    return shape ? SetMotion(shape) : 0;
}

// The frame goes back to 0 so that it lies inside the new shape's count. A null shape leaves the
// old marker in place.
i32 Selector::SetMotion(Shape* shape) {
    if (!shape) return 0;
    marker = shape;
    frame = 0;
    frameCount = static_cast<i16>(shape->GetFrameCount());
    return 1;
}

// The step is never changed from 0, so the marker keeps its frame.
i32 Selector::StepFrame() {
    frame = static_cast<i16>(frame + frameStep);
    return 1;
}

i32 Selector::SetFrame(i32 n) {
    if (n < 0 || n >= frameCount) return 0;
    frame = static_cast<i16>(n);
    return 1;
}

i32 Selector::Place(u32 xy, i32 newZ) {
    // The marker has to be chosen before the root's place runs, because Insert2Map returns 0
    // without one.
    SetAction(MARKER_ACTION);
    return K2Object::Place(xy, newZ);
}

i32 Selector::Destroy() {
    // RemoveFromMap treats an unlisted marker as an error, hence the test. The object itself is
    // not freed, only marked by lifeState.
    if (inMap) RemoveFromMap();
    OnPlaced();
    lifeState = 1;
    return 1;
}

i32 Selector::RemoveIfInserted() {
    if (inMap) RemoveFromMap();
    OnPlaced();
    return 1;
}

// Needs a marker; callers test for it first. With x at 100, a marker box from -20 to 20 and a bar
// box from -30 to 30 give a rectangle from 70 to 130.
void Selector::Compute_Rect() {
    const ShapeBox b = marker->GetFrameBox();
    i32 left = b.left, top = b.top, right = b.right, bottom = b.bottom;
    if (hpBar) Widen(hpBar, &left, &top, &right, &bottom);
    if (mpBar) Widen(mpBar, &left, &top, &right, &bottom);
    drawUL = Pack_XY(x + left, y + top);
    drawLR = Pack_XY(x + right, y + bottom);
    drawTile = drawTile2 = Pack_XY(x / OBJECT_CELL_SIZE, y / OBJECT_CELL_SIZE);
}

void Selector::UpdateDrawRect() {
    if (marker) Compute_Rect();
}

u32* Selector::GetDrawUL(u32* out) {
    *out = drawUL;
    return out;
}

u32* Selector::GetDrawLR(u32* out) {
    *out = drawLR;
    return out;
}

u32* Selector::CalcDrawUL(u32* out) {
    if (!marker) Report_System_Error(2053380, "Selector::CalcDrawUL no shape, ID() = %d\n", ID());
    Compute_Rect();
    *out = drawUL;
    return out;
}

u32* Selector::CalcDrawLR(u32* out) {
    if (!marker) Report_System_Error(2053387, "Selector::CalcDrawLR no shape, ID() = %d\n", ID());
    Compute_Rect();
    *out = drawLR;
    return out;
}

// -1 for a marker listed already, so that the root's place reports it.
i32 Selector::Insert2Map() {
    if (!marker) return 0;
    if (inMap) return -1;
    // RemoveFromMap works out the cell again from x and y, so both must still name this cell when
    // it runs.
    Map_Object_Grid.Insert(x / OBJECT_CELL_SIZE, y / OBJECT_CELL_SIZE, this);
    inMap = 1;
    return 1;
}

i32 Selector::RemoveFromMap() {
    if (!inMap)
        Report_System_Error(812337, "Not Inserted in Selector::RemoveFromMap(%d) (%d,%d,%d)\n",
                            ID(), x, y, z);
    Map_Object_Grid.Remove(x / OBJECT_CELL_SIZE, y / OBJECT_CELL_SIZE, this);
    inMap = 0;
    SetDrawValue(0);
    return 1;
}

// Only a listed marker moves between cells: one not listed takes the
// position alone.
i32 Selector::SetPosition(u32 xy, i32 newZ) {
    return Map_Object_Grid.SetPosition(this, &x, &y, &z, xy, newZ, marker && inMap);
}

i32 Selector::UpdateTileLink() {
    Report_System_Error(2053385, "Selector::UpdateTileLink ID() = %d\n", ID());
}

// Full shows the first frame, empty the last.
void Selector::Draw_Bar(Shape* bar, i32 value, i32 maximum, u32 clipUL, u32 clipLR, u32 view) {
    // A zero maximum, as for an owner without magic points, would divide by zero below.
    if (!bar || maximum == 0) return;
    const i32 last = bar->GetFrameCount() - 1;
    // The cast rounds down. With 11 frames, last is 10, and 75 of 100 points give 7.5, so shown is
    // 7 and frame 3 is drawn.
    const i32 shown =
        static_cast<i32>(static_cast<float>(value) / static_cast<float>(maximum) * last);
    bar->SetDrawZ(z);
    bar->SetFrame(last - shown);
    bar->DrawClipped(clipUL, clipLR, x + Packed_X(view), y + Packed_Y(view));
}

i32 Selector::Draw(u32 clipUL, u32 clipLR, u32 view) {
    // Markers of one kind share their shapes through the motion cache, so depth and frame are set
    // again right before each draw. The bars are drawn even when there is no marker, though the
    // result is then 0.
    Draw_Bar(hpBar, owner->GetHP(), owner->GetMaxHP(), clipUL, clipLR, view);
    Draw_Bar(mpBar, owner->GetMP(), owner->GetMaxMP(), clipUL, clipLR, view);
    if (!marker) return 0;
    marker->SetDrawZ(z);
    marker->SetFrame(frame);
    marker->DrawClipped(clipUL, clipLR, x + Packed_X(view), y + Packed_Y(view));
    return 1;
}
