/*
 * Turns a control descriptor into a ready picture: the type number picks the class, Init fills it
 * from the descriptor, and the result is checked before it is handed over. The caller receives the
 * new picture, or null when none could be made.
 */
#include <new>

#include "engine/base/game_services.h"
#include "ui/pictures/picture.h"

namespace {

Picture* Make_Picture(u8 type) {
    switch (type) {
        case PT_NONE:
            return new (std::nothrow) Picture;
        case PT_COLOR:
            return new (std::nothrow) ColorPicture;
        case PT_IMAGE:
        case PT_IMAGE_B:
            return new (std::nothrow) ImagePicture;
        case PT_TEXT:
            return new (std::nothrow) TextPicture;
        case PT_GAUGE:
            return new (std::nothrow) GaugePicture;
        case PT_TYPING_TEXT:
            return new (std::nothrow) TypingTextPicture;
        case PT_SHAPE:
        case PT_SHAPE_B:
            return new (std::nothrow) ShapePicture;
        case PT_FRAME:
            return new (std::nothrow) FramePicture;
        default:
            return nullptr;
    }
}

// A new picture type has to pass this test and also get a case in Make_Picture.
bool Known_Picture_Type(u8 type) {
    return type <= PT_FRAME && type != 3 && type != 4 && type != 5 && type != 8 && type != 9;
}

}  // namespace

Picture* ControlDesc::CreatePicture(i32 tag) const {
    if (!Known_Picture_Type(picType)) Report_System_Error(7900, "%d, %d.\n", tag, picType);
    Picture* p = Make_Picture(picType);
    if (p == nullptr) return nullptr;
    if (!p->Init(tag, this)) {
        delete p;
        if (fNameToLoad)
            Report_System_Error(7901, "%d.\n fNameToLoad = %.100s\n picType = %d\n", tag,
                                fNameToLoad, picType);
        Report_System_Error(7901, "%d.\n picType = %d\n", tag, picType);
    }
    // Init sets the type itself, so this catches a class whose Init disagrees with the type the
    // descriptor asked for.
    if (p->type != picType) {
        // The type is saved first because the message needs it after the picture is deleted.
        const i32 made = p->type;
        delete p;
        Report_System_Error(7902, "%d. %d != %d\n", tag, made, picType);
    }
    return p;
}
