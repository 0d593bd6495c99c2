/*
 * Fills the panel's image table with pictures and releases them again. Loading runs in two passes
 * while the three packs are open: first the file and shape entries load their own pictures, then
 * the shared entries borrow the pointer of the entry they name. So only file and shape entries own
 * what they point to, and freeing deletes through those alone. A null picture marks an entry as
 * not loaded, and an image file or shared source that cannot be had empties the whole table.
 */
#include <cstdlib>
#include <cstring>

#include "control/panel/panel_tables.h"
#include "core/shape/shape.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "engine/sprites/hmx.h"
#include "ui/pictures/picture.h"

namespace {

constexpr const char* PANEL_PACKS[] = {"icon2", "BatPnl2", "icon"};

// The entry a shared entry shows the picture of, or null when it names none
// of the table or another shared entry.
const ImageEntry* Shared_Source(const ImageEntry* image) {
    i32 number = -1;
    if (image->kind == IMG_SHARED) number = image->shared;
    if (image->kind == IMG_SHARED_BY_NAME && image->name) {
        char* end = nullptr;
        const long value = std::strtol(image->name, &end, 10);
        // The whole name must be a number within the table: "12a" stops at the a and is refused.
        // The range is tested on the long, before the cast could cut a large value down to a valid
        // one.
        if (end != image->name && *end == 0 && value >= 0 && value < IMAGE_COUNT)
            number = static_cast<i32>(value);
    }
    if (number < 0 || number >= IMAGE_COUNT) return nullptr;
    const ImageEntry* source = &ImageList[number];
    return source->kind == IMG_FILE || source->kind == IMG_SHAPE ? source : nullptr;
}

void Close_Panel_Packs() {
    for (const char* pack : PANEL_PACKS) Close_Pack(pack);
}

// The own picture of an image file or shape entry; false when an image file
// cannot be had.
bool Load_Own_Picture(ImageEntry* image) {
    if (image->kind == IMG_FILE) {
        image->picture = LoadPictureFile(image->number, image->name);
        return image->picture != nullptr;
    }
    image->picture = LoadShape(image->name, 0);
    if (!image->picture) Report_System_Error(2053035, "Panel shape %s\n", image->name);
    return true;
}

}  // namespace

u8 Image_Picture_Type(const ImageEntry* image) {
    if (image->kind == IMG_SHARED || image->kind == IMG_SHARED_BY_NAME) {
        const ImageEntry* source = Shared_Source(image);
        return source ? source->kind : static_cast<u8>(PT_NONE);
    }
    return image->kind;
}

i32 Panel_Load_Images() {
    if (!Open_Pack("icon2")) Report_System_Error(7762651, "Can't find ICON2.PAK\n");
    if (!Open_Pack("BatPnl2")) Report_System_Error(736251, "Can't find BatPnl2.PAK\n");
    if (!Open_Pack("icon")) {
        Close_Panel_Packs();
        return 0;
    }
    bool loaded = true;
    for (ImageEntry& image : ImageList) {
        // Entries that already hold a picture are kept, so a repeated load does not drop a pointer
        // that is still owned.
        if (image.picture || (image.kind != IMG_FILE && image.kind != IMG_SHAPE)) continue;
        if (!Load_Own_Picture(&image)) {
            loaded = false;
            break;
        }
    }
    // The shared entries once every picture they may name is there.
    for (ImageEntry& image : ImageList) {
        if (!loaded || image.picture) continue;
        if (image.kind != IMG_SHARED && image.kind != IMG_SHARED_BY_NAME) continue;
        const ImageEntry* source = Shared_Source(&image);
        if (!source || !source->picture) {
            loaded = false;
            break;
        }
        image.picture = source->picture;
    }
    Close_Panel_Packs();
    if (!loaded) Panel_Free_Images();
    return loaded ? 1 : 0;
}

void Panel_Free_Images() {
    for (ImageEntry& image : ImageList) {
        if (image.picture && image.kind == IMG_FILE) {
            auto* set = static_cast<HMXSprite*>(image.picture);
            HMX_Free(set);
            delete set;
        } else if (image.picture && image.kind == IMG_SHAPE) {
            delete static_cast<Shape*>(image.picture);
        }
        // For a shared entry this is the only step: its picture belongs to the entry it names, and
        // deleting it here too would free it twice.
        image.picture = nullptr;
    }
}
