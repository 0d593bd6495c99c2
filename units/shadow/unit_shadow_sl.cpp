// Saving and loading a shadow: its fields behind check byte 99, then its
// owner as a kind (0 none, 1 tile, 2 other object) and an index into the
// tile table or the instance table. The picture comes back from the kind's
// motion.
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/motion/motion.h"
#include "units/shadow/unit_shadow.h"
#include "world/tiles/tile.h"

namespace {
constexpr u8 SHADOW_CHECK = 99;

enum OwnerKind : i32 { OWNER_NONE = 0, OWNER_TILE = 1, OWNER_OBJECT = 2 };

i32 Owner_Kind(K2Object* owner) {
    if (!owner) return OWNER_NONE;
    return owner->IsTile() ? OWNER_TILE : OWNER_OBJECT;
}

i32 Owner_Index(K2Object* owner, i32 kind) {
    if (kind == OWNER_TILE) return TileTable_IndexOf(owner);
    return kind == OWNER_OBJECT ? owner->InstanceIndex() : -1;
}

// Null for an index that names nothing of its kind.
K2Object* Owner_At(i32 kind, i32 index) {
    if (kind == OWNER_OBJECT) return Saved_Instance(index);
    if (index < 0 || index >= TileTableSize) return nullptr;
    return TileTable_At(index);
}
}  // namespace

// On load a refused value fails the load like a short file.
i32 UnitShadow::SL(SaveLoadManager* s) {
    if (!K2Object::DoSL(s)) {
        if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
        Report_System_Error(89123, "UnitShadow::SL ERROR0");
    }
    if (!DoSL(s)) {
        if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
        Report_System_Error(83123, "UnitShadow::SL ERROR1");
    }
    return 1;
}

i32 UnitShadow::DoSL(SaveLoadManager* s) {
    u8 check = SHADOW_CHECK;
    if (!s->SL1(&check)) return 0;
    // Only a load can read another byte: a damaged save, refused.
    if (check != SHADOW_CHECK) return 0;
    i32 kind = Owner_Kind(owner);
    i32 index = Owner_Index(owner, kind);
    if (!s->SL2(&action) || !s->SL4(&heading) || !s->SL4(&pitch) || !s->SL4(&roll) ||
        !s->SL4(&scaleX) || !s->SL4(&scaleY) || !s->SL2(&frame) || !s->SL2(&frameCount) ||
        !s->SL2(&frameStep) || !s->SL4(&drawTile) || !s->SL4(&drawTile2) || !s->SL1(&inMap) ||
        !s->SL4(&drawUL) || !s->SL4(&drawLR) || !s->SL1(&keptB) || !s->SL1(&keptC) ||
        !s->SL2(&keptA) || !s->SL4(&shadowFlag) || !s->SL4(&lifeState) || !s->SL4(&kind))
        return 0;
    if (kind != OWNER_NONE && !s->SL4(&index)) return 0;
    if (!s->IsLoading()) return 1;
    if (kind < OWNER_NONE || kind > OWNER_OBJECT || inMap > 1) return 0;
    owner = kind == OWNER_NONE ? nullptr : Owner_At(kind, index);
    if (kind != OWNER_NONE && !owner) return 0;
    definition = Load_Definition(id);
    if (!definition) Report_System_Error(23423525, "UnitShadow::DoSL ERROR0[%d]", id);
    Take_Motion();
    shape = motion ? motion->GetShape(action, 1, 1) : nullptr;
    return 1;
}
