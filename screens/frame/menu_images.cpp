/*
 * Owns the table of menu pictures and the single panel image, and loads and frees them.
 * Load_Menu_Images fills the empty slots and stops at the first failure, while the free functions
 * empty slots so that a later load fills them again. Other code reaches a picture through the
 * address of its slot, which outlives the picture in it.
 */
#include "core/shape/shape.h"
#include "effects/shapes/hinfo.h"
#include "effects/shapes/load_shape.h"
#include "engine/files/file_layer.h"
#include "engine/sprites/hmx.h"
#include "screens/frame/front_frame.h"
#include "ui/pictures/picture.h"

void* Panel_Image = nullptr;

#define MENU_SHAPE(group, name) \
    { group, name, MENU_KIND_SHAPE, nullptr }

// Group numbers must equal table positions: Menu_Image_Slot indexes by position, but
// Free_Menu_Image_Range compares the group field.
MenuImageEntry Menu_Images[MENU_IMAGE_COUNT] = {
    MENU_SHAPE(0, "MEGA00"),   MENU_SHAPE(1, "MEGA01"),   MENU_SHAPE(2, "MMAINB"),
    MENU_SHAPE(3, "MMOBJE"),   MENU_SHAPE(4, "MPLAID"),   MENU_SHAPE(5, "MOPT00"),
    MENU_SHAPE(6, "MOPT01"),   MENU_SHAPE(7, "MCDLGA"),   MENU_SHAPE(8, "MDETOP"),
    MENU_SHAPE(9, "MALLIA"),   MENU_SHAPE(10, "MEMP02"),  MENU_SHAPE(11, "MCHBOX"),
    MENU_SHAPE(12, "MTITLCH"), MENU_SHAPE(13, "MTITLMA"), MENU_SHAPE(14, "MBTB05"),
    MENU_SHAPE(15, "MBTB06"),  MENU_SHAPE(16, "MHSBAR"),  MENU_SHAPE(17, "MBTCIR"),
    MENU_SHAPE(18, "MBTDPT"),  MENU_SHAPE(19, "MBTM01"),  MENU_SHAPE(20, "MBTM04"),
    MENU_SHAPE(21, "MBTM05"),  MENU_SHAPE(22, "MBTM06"),  MENU_SHAPE(23, "MBTTAP"),
    MENU_SHAPE(24, "MBTUPT"),  MENU_SHAPE(25, "MBTLPT"),  MENU_SHAPE(26, "MBTRPT"),
    MENU_SHAPE(27, "MVCHEL"),  MENU_SHAPE(28, "MBACK05"), MENU_SHAPE(29, "MCHATB"),
    MENU_SHAPE(30, "MJGRD"),   MENU_SHAPE(31, "MJVSS"),   MENU_SHAPE(32, "MISPWP"),
    MENU_SHAPE(33, "MFBRAZ"),  MENU_SHAPE(34, "MFCANA"),  MENU_SHAPE(35, "MFGCHI"),
    MENU_SHAPE(36, "MFDENM"),  MENU_SHAPE(37, "MFFRAN"),  MENU_SHAPE(38, "MFGERM"),
    MENU_SHAPE(39, "MFHONG"),  MENU_SHAPE(40, "MFISRA"),  MENU_SHAPE(41, "MFITAL"),
    MENU_SHAPE(42, "MFJAPA"),  MENU_SHAPE(43, "MFKOR"),   MENU_SHAPE(44, "MFKORN"),
    MENU_SHAPE(45, "MFNETH"),  MENU_SHAPE(46, "MFRUS"),   MENU_SHAPE(47, "MFSWIT"),
    MENU_SHAPE(48, "MFTAIW"),  MENU_SHAPE(49, "MFTHAI"),  MENU_SHAPE(50, "MFUKIN"),
    MENU_SHAPE(51, "MFUSA"),
};

#undef MENU_SHAPE

namespace {

// The shape loader fails fatally on a missing file; a menu shape that is
// not there makes the front end end instead.
bool Shape_File_Present(const char* name) {
    const FileHandle h = Open_File(name, "SHP");
    if (h < 0) return false;
    Close_File(h);
    return true;
}

void* Load_Entry(const MenuImageEntry& e) {
    if (e.kind == MENU_KIND_IMAGE) return LoadPictureFile(0, e.fileName);
    if (!Shape_File_Present(e.fileName)) return nullptr;
    // Menu shapes keep all their tiles.
    const u8 tiling = Frame_Texture_Mode;
    // The texture mode is global, so it is set to 0 for this one load and put back afterwards;
    // otherwise later shape loads would inherit it.
    Frame_Texture_Mode = 0;
    Shape* shape = LoadShape(e.fileName, UI_Shape_Request);
    Frame_Texture_Mode = tiling;
    return shape;
}

void Free_Entry(MenuImageEntry& e) {
    if (e.loaded == nullptr) return;
    if (e.kind == MENU_KIND_IMAGE) {
        // The pointer is untyped, so the kind must still be the one it was loaded under. For an
        // image, HMX_Free runs before the set object itself is deleted.
        auto* set = static_cast<HMXSprite*>(e.loaded);
        HMX_Free(set);
        delete set;
    } else {
        delete static_cast<Shape*>(e.loaded);
    }
    // Clearing the slot makes a second free harmless and tells Load_Menu_Images to load the entry
    // again.
    e.loaded = nullptr;
}

}  // namespace

const void* Menu_Image_Slot(i32 group) {
    if (group < 0 || group >= MENU_IMAGE_COUNT) return nullptr;
    // The address of the slot is returned, not the picture, so the caller sees null before loading
    // and after freeing.
    return &Menu_Images[group].loaded;
}

i32 Load_Menu_Images() {
    for (MenuImageEntry& e : Menu_Images) {
        // Loaded entries are kept, so a call after a failure or a partial free loads just what is
        // lacking.
        if (e.loaded) continue;
        if (e.kind != MENU_KIND_SHAPE && e.kind != MENU_KIND_IMAGE) return 0;
        e.loaded = Load_Entry(e);
        if (e.loaded == nullptr) return 0;
    }
    return 1;
}

i32 Free_Menu_Image_Range(i32 first, i32 last) {
    // Both ends are inclusive: 28 to 28 frees one group. A reversed or out-of-table range frees
    // nothing and returns 0.
    if (last < first || first < 0 || last >= MENU_IMAGE_COUNT) return 0;
    for (MenuImageEntry& e : Menu_Images)
        if (e.group >= first && e.group <= last) Free_Entry(e);
    return 1;
}

i32 Free_Menu_Images() {
    for (MenuImageEntry& e : Menu_Images) Free_Entry(e);
    return 1;
}

i32 Free_Panel_Image() {
    if (Panel_Image == nullptr) return 1;
    auto* set = static_cast<HMXSprite*>(Panel_Image);
    HMX_Free(set);
    delete set;
    Panel_Image = nullptr;
    return 1;
}
