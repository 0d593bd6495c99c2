// Saving and loading the drawable object's fields. The current shape and the
// draw value are not saved: the family's own loading restores the shape.
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"

// A block that fails to load came from a file: the load fails. A running
// object that cannot save its own fields is the fatal report.
i32 K2ObjChild::SL(SaveLoadManager* s) {
    if (!K2Object::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(892348, "K2ObjChild::SL ERROR 0 [%d]", ID());
    }
    if (!K2ObjChild::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(8232348, "K2ObjChild::SL ERROR 0 [%d]", ID());
    }
    return 1;
}

// Every field between the two check bytes, in their saved order.
i32 K2ObjChild::SL_Fields(SaveLoadManager* s) {
    if (!s->SL4(&heading) || !s->SL4(&pitch) || !s->SL4(&roll) || !s->SL1(&mark) ||
        !s->SL4(&scaleX) || !s->SL4(&scaleY) || !s->SL2(&frame) || !s->SL2(&frameCount) ||
        !s->SL2(&frameStep) || !s->SL2(&key.frame) || !s->SL2(&texture.frame) ||
        !s->SL2(&key.definition) || !s->SL1(&key.row) || !s->SL1(&key.index) ||
        !s->SL2(&texture.definition) || !s->SL1(&texture.row) || !s->SL1(&texture.index) ||
        !s->SL1(&drawModeA) || !s->SL1(&drawModeB) || !s->SL1(&flagC) || !s->SL1(&boneCount))
        return 0;
    // Three angles are held: a sprite's -1 counts as none, more is damage.
    if (boneCount == -1) boneCount = 0;
    if (boneCount < 0 || boneCount > K2OBJCHILD_MAX_BONES) return 0;
    return s->SL12(boneAngles) && s->SL4(&drawTile) && s->SL4(&drawTile2) && s->SL4(&drawUL) &&
           s->SL4(&drawLR) && s->SL2(&instanceIndex) && s->SL1(&inMap) && s->SL4(&refCount) &&
           s->SL4(&extraWord) && s->SL4(&lifeState) && s->SL1(&renderOption4) &&
           s->SL1(&renderOption1) && s->SL1(&renderOption2) && s->SL1(&renderOption3) &&
           s->SL1(&colorScaleOn) && s->SL1(&renderOption5) && s->SL12(lightColor) &&
           s->SLBytes(tint, 3) && s->SL4(&colorScaleFactor) && s->SL12(colorScale) &&
           s->SL1(&highlight);
}

// What of the drawable object the game itself reads: the facing, the map
// presence, the references and the life state. Angles, frames, shapes and
// colours are drawn only; the instance index is the table slot the digest
// already holds.
i32 K2ObjChild::Digest_Fields(SaveLoadManager* s) {
    return s->SL4(&heading) && s->SL1(&inMap) && s->SL4(&refCount) && s->SL4(&extraWord) &&
           s->SL4(&lifeState);
}

i32 K2ObjChild::DoSL(SaveLoadManager* s) {
    if (s->IsDigest()) return Digest_Fields(s);
    u8 check = K2OBJCHILD_CHECK_FIRST;
    if (!s->SL1(&check)) return 0;
    // Another check byte than the one written came from a file.
    if (check != K2OBJCHILD_CHECK_FIRST) return 0;
    if (!SL_Fields(s)) return 0;
    i32 hasKey = key.shape != nullptr;
    i32 hasTexture = texture.shape != nullptr;
    check = K2OBJCHILD_CHECK_LAST;
    if (!s->SL4(&hasKey) || !s->SL4(&hasTexture) || !s->SL1(&check)) return 0;
    if (check != K2OBJCHILD_CHECK_LAST) return 0;
    if (s->IsLoading()) {
        key.shape = texture.shape = nullptr;
        if (hasKey) SetKeyShape(key.definition, key.row, key.index, key.frame);
        if (hasTexture)
            SetTextureShape(texture.definition, texture.row, texture.index, texture.frame);
    }
    return 1;
}
