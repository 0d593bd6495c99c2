/*
 * Turns a shape name into a loaded shape. LoadShape builds the .SHP path, reads the first bytes to
 * pick a class, has that class's maker in Shape_Class_Hooks create the object, closes the file and
 * lets the object read it again through Load. Install_Shape_Hooks has to run first: the makers
 * start out null, and a null maker ends in Fail.
 */
#include "effects/shapes/load_shape.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "core/shell/fatal_error.h"
#include "effects/shapes/hinfo.h"
#include "effects/shapes/scene_light.h"
#include "effects/shapes/shape3x.h"
#include "effects/shapes/shape_d3d.h"
#include "effects/shapes/shape_hmx.h"
#include "effects/shapes/shape_tex.h"
#include "effects/shapes/tile_shape_draw.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/files/file_layer.h"

ShapeClassHooks Shape_Class_Hooks;
u16 Shape_Draw_Page = 1;

namespace {

constexpr i32 SHAPE_PATH_SIZE = 256;

// LoadShape relies on this not returning: it doesn't test the handle or shape again afterwards, so
// it closes the file or deletes the shape before calling.
[[noreturn]] void Fail(const char* callerName) {
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "Can't load shape(%s)", callerName);
    System_Error_Msg(2053393);
}

// NAME with its extension (after the last dot of the last path part)
// replaced by .SHP.
void Shape_File_Name(const char* name, char* out) {
    std::strcpy(out, name);
    char* dot = std::strrchr(out, '.');
    const char* slash = std::strpbrk(out, "\\/");
    for (const char* s = slash; s; s = std::strpbrk(s + 1, "\\/")) slash = s;
    // A dot in a folder name is no extension: "a.b/unit" has its dot before the last slash and
    // becomes "a.b/unit.SHP", while "a/unit.tga" becomes "a/unit.SHP".
    if (dot && (!slash || dot > slash)) *dot = 0;
    std::strcat(out, ".SHP");
}

Shape* Make(Shape* (*maker)()) {
    return maker ? maker() : nullptr;
}

// The class for an HINFO file: a textured one under a 3D driver or when the
// file asks for it, the sprite class otherwise.
Shape* Choose_Hinfo_Class(u16 flag, i32 preferD3D) {
    const i32 driver = Get_Driver_Type();
    if (driver == DRIVER_GLIDE || driver == DRIVER_DIRECT3D || flag != 0) {
        // preferD3D matters under Direct3D alone; Glide, or a nonzero flag under another driver,
        // gives the createTex class whatever the caller prefers.
        if (preferD3D && driver == DRIVER_DIRECT3D) return Make(Shape_Class_Hooks.createD3D);
        return Make(Shape_Class_Hooks.createTex);
    }
    return Make(Shape_Class_Hooks.createHmx);
}

}  // namespace

Shape* LoadShape(const char* name, i32 preferD3D) {
    // A name of 252 characters plus the four of ".SHP" makes 256, and the buffer's extra byte
    // holds the terminator.
    if (std::strlen(name) + 4 > SHAPE_PATH_SIZE) System_Error(338696);
    char file[SHAPE_PATH_SIZE + 1];
    Shape_File_Name(name, file);
    FileHandle h = Open_File(file, "SHP");
    if (h < 0) Fail(name);
    char magic[6];
    if (Read_File_Any(h, magic, 6) != 6) {
        Close_File(h);
        Fail(name);
    }
    Shape* shape = nullptr;
    // Zeroed because the model branch doesn't fill it, which gives a model shape the map colour 0,
    // 0, 0.
    u8 field[HINFO_NAME_FIELD_SIZE] = {};
    if (strncasecmp(magic, "shape3", 6) == 0) {
        shape = Make(Shape_Class_Hooks.createModel);
    } else {
        u16 flag = 0;
        if (std::memcmp(magic, "HINFO\0", 6) != 0 || Read_File_Any(h, &flag, 2) != 2 ||
            Read_File_Any(h, field, sizeof field) != i32(sizeof field)) {
            Close_File(h);
            Fail(name);
        }
        shape = Choose_Hinfo_Class(flag, preferD3D);
    }
    Close_File(h);
    if (!shape) Fail(name);
    // The colour follows the 9 bytes of the set name.
    std::memcpy(shape->mapColor, field + 9, 3);
    // Every class reads its own .SHP file; the sprite class finds its set's
    // name in the file's header.
    if (!shape->Load(file)) {
        delete shape;
        Fail(name);
    }
    return shape;
}

namespace {
Shape* Load_Shape_Hooked(const char* name, i32 textured) {
    return LoadShape(name, textured);
}
}  // namespace

void Install_Shape_Hooks() {
    Shape_Class_Hooks.createHmx = Make_Shape_HMX;
    Shape_Class_Hooks.createTex = Make_Shape_Tex;
    Shape_Class_Hooks.createD3D = Make_Shape_D3D;
    Shape_Class_Hooks.createModel = Make_Shape_3X;
    LoadShape_Hook = Load_Shape_Hooked;
    Install_Scene_Light_Hooks();
    Install_Tile_Shape_Draw();
}
