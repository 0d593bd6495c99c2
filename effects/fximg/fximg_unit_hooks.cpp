// The pictures the unit code shows on structures: the overlay a structure
// wears from its placement, and the image of a structure that is building
// another. Each is created and started; one that cannot start is deleted.
// Creation itself fails only by running out of memory, which stops the game;
// a picture the data does not define shows nothing.
#include "core/defs/definitions.h"
#include "effects/fximg/fximg.h"
#include "units/build/build_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {

// The builder's image lasts while the structure is building (status bit
// 0x20000 of its first status word).
constexpr i32 BUILDING_STATE = 0x20000;

FXImg* New_Unit_Image(i32 image) {
    return Find_Definition(image) ? new FXImg(static_cast<u16>(image), 1) : nullptr;
}

i32 Start_Struct_Overlay(K2Object* structure, i32 image) {
    auto* fx = New_Unit_Image(image);
    if (fx && !fx->StartStructOverlay(structure, 0)) delete fx;
    return 1;
}

i32 Attach_Production_Image(K2Object* producer, i32 image) {
    auto* fx = New_Unit_Image(image);
    if (fx && !fx->StartAttached(producer, BUILDING_STATE)) delete fx;
    return 1;
}

// A picture at a map point: the sale of a structure.
i32 Start_Image_At(i32 image, u32 xy, i32 z) {
    auto* fx = New_Unit_Image(image);
    if (fx && !fx->Start(xy, z, 1, 0, 1, 0, 0)) delete fx;
    return 1;
}

// Research, upgrade and production pictures, for as long as their bit.
i32 Start_Image_Attached(K2Object* unit, i32 image, i32 bit) {
    auto* fx = New_Unit_Image(image);
    if (fx && !fx->StartAttached(unit, bit)) delete fx;
    return 1;
}

}  // namespace

void Install_FXImg_Unit_Hooks() {
    Unit_Place_Hooks.startStructOverlay = Start_Struct_Overlay;
    Unit_Hooks.attachProductionImage = Attach_Production_Image;
    Build_Hooks.startImageAt = Start_Image_At;
    Build_Hooks.startImageAttached = Start_Image_Attached;
}
