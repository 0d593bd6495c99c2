/*
 * Creates game objects by major type through a table of factory functions, so this code needs no
 * knowledge of the concrete classes. A factory that is not set yields null, which callers must
 * expect; an unknown major type is reported as a system error.
 */
#include "core/object/k2object.h"
#include "engine/base/game_services.h"

K2ObjectFactories K2Object_Factories;

// Without a MadeAsKind hook the object's own ID serves as its kind.
u16 Made_As_Kind(K2Object* o) {
    return K2Object_Factories.MadeAsKind ? K2Object_Factories.MadeAsKind(o) : o->ID();
}

K2Object* CreateK2Object(u16 id, i32 majorType) {
    const K2ObjectFactories& f = K2Object_Factories;
    switch (majorType) {
        case MAJOR_UNIT:
            return f.MakeUnit ? f.MakeUnit(id) : nullptr;
        case MAJOR_BULLET:
            return f.MakeBullet ? f.MakeBullet(id) : nullptr;
        // These kinds share one factory, which gets the major type to tell them apart.
        case MAJOR_SFXLIGHT:
        case MAJOR_SFXFADEIN:
        case MAJOR_SFXFADEOUT:
        case MAJOR_SFXFLICKER:
            return f.MakeSFX ? f.MakeSFX(id, majorType) : nullptr;
        case MAJOR_SFXTEXTUREANIM:
        case MAJOR_SFXKEYANIM:
            return f.MakeSFXCntrl ? f.MakeSFXCntrl(id, majorType) : nullptr;
        case MAJOR_WEAPON:
            return f.MakeVisualWeapon ? f.MakeVisualWeapon(id) : nullptr;
        case MAJOR_FXIMG:
        case MAJOR_SMOKEIMG:
        case MAJOR_MOTIONBLUR:
        case MAJOR_MARKERFXIMG:
        case MAJOR_SHADOWFXIMG:
        case MAJOR_BATCHFXIMG:
            return f.MakeFXImg ? f.MakeFXImg(id, majorType) : nullptr;
        default:
            Report_System_Error(918174, "CreateK2Object Invalid ID[%d]", id);
    }
}
