// Key and texture shapes: extra shapes taken from other definitions' motion
// tables, drawn with the object.
#include <cstdio>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/object/k2objchild.h"
#include "core/shape/shape.h"

// Finds the motion by definition and file name, then the shape in it by row and index. Without a
// motion it gives 0 with only the definition changed; without a shape it gives 0 with every field
// written and a null shape. An unset hook counts as nothing found.
i32 K2ObjChild::Set_Extra_Shape(ExtraShape& e, i32 definition, i32 row, i32 index, i32 shapeFrame) {
    // A missing definition is Load_Definition's own fatal report.
    ObjectDef* def = Load_Definition(static_cast<u16>(definition));
    e.definition = static_cast<i16>(definition);
    char file[64];
    std::snprintf(file, sizeof file, "%s.MOT", def->GetName());
    Motion* motion = Motion_Hooks.getMotion ? Motion_Hooks.getMotion(definition, file) : nullptr;
    if (!motion) return 0;
    e.row = static_cast<u8>(row);
    e.index = static_cast<u8>(index);
    e.frame = static_cast<i16>(shapeFrame);
    e.shape = Motion_Hooks.getShape ? Motion_Hooks.getShape(motion, row, index, 1) : nullptr;
    return e.shape != nullptr;
}

i32 K2ObjChild::SetKeyShape(i32 definition, i32 row, i32 index, i32 shapeFrame) {
    return Set_Extra_Shape(key, definition, row, index, shapeFrame);
}

i32 K2ObjChild::SetTextureShape(i32 definition, i32 row, i32 index, i32 shapeFrame) {
    return Set_Extra_Shape(texture, definition, row, index, shapeFrame);
}

// The null shape is what marks the slot as empty; the definition number is left in place.
void K2ObjChild::Clear_Extra_Shape(ExtraShape& e) {
    e.shape = nullptr;
    e.frame = 0;
    e.row = 1;
    e.index = 1;
}

i32 K2ObjChild::ClearKeyShape() {
    Clear_Extra_Shape(key);
    return 1;
}

i32 K2ObjChild::ClearTextureShape() {
    Clear_Extra_Shape(texture);
    return 1;
}

// Moves one frame on and gives 1 until the animation wraps. With 3 frames, frame 0 goes to 1 and 1
// to 2, each giving 1; then 2 goes back to 0 and gives 0, as an empty slot does.
i32 K2ObjChild::Step_Extra_Shape(ExtraShape& e) {
    if (!e.shape) return 0;
    e.frame = static_cast<i16>(e.frame + 1);
    if (e.frame < e.shape->GetFrameCount()) return 1;
    e.frame = 0;
    return 0;
}

i32 K2ObjChild::StepKeyShape() {
    return Step_Extra_Shape(key);
}

i32 K2ObjChild::StepTextureShape() {
    return Step_Extra_Shape(texture);
}
