// Saving and loading a bullet: its fields in their saved order, its owner
// as an instance index and its mover's own block, closed by a check value.
// A load checks what it resolves, so that a damaged save fails instead of
// pointing the bullet at nothing; a failed load answers 0 and the game goes
// on, while a save that fails is a broken invariant and stops.
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd_sl.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "core/shell/game_players.h"
#include "effects/bullet/bullet.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"
#include "units/move/movement.h"

i32 Bullet::SL(SaveLoadManager* s) {
    // A drawable part that a load refuses came from a file: the load fails.
    if (!K2Object::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(346656, "Bulllet::SL ERROR0");
    }
    if (!K2ObjChild::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(745656, "Bulllet::SL ERROR1");
    }
    if (!Bullet::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(543656, "Bulllet::SL ERROR1");
    }
    return 1;
}

// Fields 1 to 15; the reflected mark is not kept.
i32 Bullet::SL_Fields(SaveLoadManager* s) {
    u8 savedFlags = s->IsLoading() ? 0 : static_cast<u8>(flags & BULLET_DAMAGE_OVERRIDE);
    if (!s->SL4(&sourceWeaponId) || !s->SL4(&action) || !s->SL4(&orderState) || !s->SL1(&spare) ||
        !SL_Cmd(s, &order) || !s->SL2(&statModifier) || !s->SL4(&statMultiplier) ||
        !s->SL4(&team) || !s->SL4(&light) || !s->SL1(&aimedAtObject) || !s->SL1(&savedFlags) ||
        !s->SL4(&groundDamage) || !s->SL4(&airDamage) || !s->SL4(&noMovement) ||
        !s->SL4(&chargeFlags))
        return 0;
    if (!s->IsLoading()) return 1;
    flags = savedFlags;
    if (orderState < BULLET_IDLE || orderState > BULLET_FLYING || aimedAtObject > 1) return 0;
    if (team < 0 || team >= MAX_TEAMS || noMovement != IsMovementlessBullet(id)) return 0;
    // An ordered bullet reads its order's object when it sets off, and an
    // instant hit's task holds it: it must be in the table. A flight holds
    // its target through its mover, whose own block names it; a lingering
    // spell flies to the order's place and holds nothing, so the object may
    // be long gone.
    const bool holdsObject =
        orderState == BULLET_ORDERED || (orderState == BULLET_FLYING && noMovement);
    if (holdsObject && aimedAtObject && !Saved_Instance(order.unit)) return 0;
    return 1;
}

void Bullet::Restore_Looks() {
    char file[16];
    std::snprintf(file, sizeof file, "%s.MOT", definition->GetName());
    motion = Get_Motion(id, file);
}

// Fields 16 and 17.
i32 Bullet::SL_Owner_And_Mover(SaveLoadManager* s) {
    const bool loading = s->IsLoading();
    i32 ownerIndex = owner ? owner->InstanceIndex() : -1;
    if (!s->SL4(&ownerIndex)) return 0;
    if (loading) {
        owner = ownerIndex == -1 ? nullptr : Saved_Instance(ownerIndex);
        if (ownerIndex != -1 && !owner) return 0;
        delete mover;
        mover = nullptr;
        if (noMovement) return 1;
        mover = Create_Movement(definition->GetMovementKind());
        if (!mover) return 0;
        mover->SetOwner(this);
    }
    if (!mover) return 1;
    if (!mover->SL(s)) {
        if (loading) return 0;
        Report_System_Error(81714, "Bullet::DoSL ERROR0");
    }
    // The block names its owner: it must be this bullet.
    return !loading || mover->GetOwner() == this ? 1 : 0;
}

i32 Bullet::DoSL(SaveLoadManager* s) {
    return SL_Bullet_Block(s) && SL_Own(s) ? 1 : 0;
}

i32 Bullet::SL_Reporting(SaveLoadManager* s, const SLReports& r) {
    if (!K2Object::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(r.codes[0], "%s", r.texts[0]);
    }
    if (!K2ObjChild::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(r.codes[1], "%s", r.texts[1]);
    }
    if (!SL_Bullet_Block(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(r.codes[2], "%s", r.texts[2]);
    }
    if (!SL_Own(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(r.codes[3], "%s", r.texts[3]);
    }
    return 1;
}

i32 Bullet::SL_Bullet_Block(SaveLoadManager* s) {
    if (!SL_Fields(s)) return 0;
    if (s->IsLoading()) {
        currentOrder = &order;
        definition = Find_Definition(id);
        if (!definition) return 0;
        motion = nullptr;
        if (!noMovement) Restore_Looks();
        shape = motion ? motion->GetShape(action, 1, 1) : nullptr;
    }
    if (!SL_Owner_And_Mover(s)) return 0;
    i32 check = BULLET_CHECK;
    if (!s->SL4(&check)) return 0;
    if (check == BULLET_CHECK) return 1;
    if (s->IsLoading()) return 0;
    Report_System_Error(510014, "Bullet::DoSL ERROR3");
    return 0;
}

// A flight whose saved task is not its own came from a damaged file.
i32 Bullet::AfterLoad() {
    return mover ? mover->AfterLoad() : 1;
}

// The saved fields: a run that saves and loads on the way hashes as one
// that does not.
void Bullet::Hash_State(StateHash& h) {
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    DoSL(&digest);
}
