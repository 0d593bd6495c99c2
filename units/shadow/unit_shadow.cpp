// The shadow's construction, its frames and its place in the draw tiles.
#include "units/shadow/unit_shadow.h"

#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/object_grid.h"
#include "core/shape/shape.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"

// The owner must not be null: it supplies the shadow kind here and its ID in the fatal report. An
// owner without a definition gives kind 0, which is still looked up.
UnitShadow::UnitShadow(K2Object* o) : owner(o) {
    ObjectDef* ownerDefinition = owner->GetDefinition();
    id = static_cast<u16>(ownerDefinition ? ownerDefinition->GetShadowId() : 0);
    definition = Load_Definition(id);
    if (!definition)
        Report_System_Error(10000,
                            "Load_Definition Error in UnitShadow::UnitShadow(%d) ownerID[%d]\n", id,
                            owner->ID());
    Take_Motion();
}

// The given kind is cut to 16 bits for the lookup, while the report prints it uncut.
UnitShadow::UnitShadow(K2Object* o, i32 kind) : owner(o) {
    id = static_cast<u16>(kind);
    definition = Load_Definition(id);
    if (!definition)
        Report_System_Error(12000, "Load_Definition Error in UnitShadow::UnitShadow(%d,%d)\n", kind,
                            owner->ID());
    Take_Motion();
}

// Needs a loaded definition, so both constructors and the load in DoSL call it after their fatal
// check. The buffer fits 11 characters of name plus .MOT and the terminator; snprintf cuts a
// longer result at 15 characters.
void UnitShadow::Take_Motion() {
    char file[16];
    std::snprintf(file, sizeof file, "%s.MOT", definition->GetName());
    motion = Get_Motion(definition->GetID(), file);
}

// The action is stored only once its shape is found, so a refused action leaves the old action,
// shape and frame in place.
i32 UnitShadow::SetAction(i32 a) {
    Shape* s = motion ? motion->GetShape(a, 1, 1) : nullptr;
    if (!s) return 0;
    action = static_cast<i16>(a);
    return SetMotion(s);
}

i32 UnitShadow::SetMotion(Shape* s) {
    if (!s) return 0;
    shape = s;
    frame = 0;
    frameCount = static_cast<i16>(s->GetFrameCount());
    return 1;
}

i32 UnitShadow::SetScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
    return 1;
}

// The step is never changed from 0, so the shadow keeps its frame.
i32 UnitShadow::StepFrame() {
    frame = static_cast<i16>(frame + frameStep);
    return 1;
}

// Until SetMotion has taken a shape frameCount is 0 and even frame 0 is refused; with 8 frames, 0
// to 7 pass.
i32 UnitShadow::SetFrame(i32 n) {
    if (n < 0 || n >= frameCount) return 0;
    frame = static_cast<i16>(n);
    return 1;
}

i32 UnitShadow::GetBaseZ() {
    return owner ? owner->GetBaseZ() : z;
}

// A cloaked owner casts no outline; a tile's and a raised unit's shadow is
// the owner itself, drawn again at the shadow's place.
i32 UnitShadow::ShadowNeedsOffset() {
    // A null owner gives 0, so Draw and Compute_Rect may use the owner unchecked once this returns
    // 1.
    if (!owner || owner->IsCloaked()) return 0;
    if (owner->IsTile()) return 1;
    return owner->GetLayer() != 0 ? 1 : 0;
}

// Takes the shadow off the map and marks it, but does not free it. RemoveFromMap is fatal for an
// unlisted shadow, hence the inMap test.
i32 UnitShadow::Destroy() {
    if (inMap) RemoveFromMap();
    OnPlaced();
    lifeState = 1;
    return 1;
}

i32 UnitShadow::RemoveIfInserted() {
    if (inMap) RemoveFromMap();
    OnPlaced();
    return 1;
}

// Insertion and removal both work out the cell from x and y, so these must not be changed directly
// while inMap is 1, or the removal would look in another cell.
i32 UnitShadow::Insert2Map() {
    if (!shape || inMap) return 0;
    Map_Object_Grid.Insert(x / OBJECT_CELL_SIZE, y / OBJECT_CELL_SIZE, this);
    inMap = 1;
    return 1;
}

i32 UnitShadow::RemoveFromMap() {
    if (!inMap)
        Report_System_Error(812337, "Not Inserted in UnitShadow::RemoveFromMap(%d) (%d,%d,%d)\n",
                            ID(), x, y, z);
    Map_Object_Grid.Remove(x / OBJECT_CELL_SIZE, y / OBJECT_CELL_SIZE, this);
    inMap = 0;
    SetDrawValue(0);
    return 1;
}

i32 UnitShadow::UpdateTileLink() {
    Report_System_Error(2053389, "UnitShadow::UpdateTileLink ID() = %d\n", ID());
}
