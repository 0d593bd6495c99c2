// Building and tearing down a bullet, its order, and what it tells the map's
// impact and the hit about itself.
#include "effects/bullet/bullet.h"

#include <algorithm>
#include <iterator>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "effects/bullet/bullet_hooks.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"
#include "units/move/movement.h"

// Builds a bullet from its definition, takes its single order, and answers the impact's questions
// about damage, radius and target. An accepted order is copied into the bullet and processed in
// the same call. An attached light follows through these hooks, which are tested before use, so a
// bullet works without them. Destroy gives up the light and the owner, and the destructor frees
// the mover and the table entry.
BulletHooks Bullet_Hooks;

namespace {
constexpr i32 START_ACTION = 2;
// The word after the reference count, written into map records.
constexpr i32 BULLET_EXTRA_WORD = 50;
constexpr i32 LIGHT_RADIUS = 100;
constexpr i32 RADIUS_20 = 20;
constexpr i32 RADIUS_30 = 30;
constexpr float PER_TICK = 0.033333335f;
constexpr u32 REF_OWNER_RELEASE = 99996120;

// The search is linear, so the list need not stay sorted.
constexpr i32 MOVEMENTLESS[] = {3001, 3002, 3006, 3012, 3021, 3022, 3024, 3030, 3042, 3053,
                                3054, 3055, 3067, 3076, 3079, 3106, 3114, 3116, 3122, 3123,
                                3201, 3224, 3251, 3254, 3306, 3309, 3312, 3313, 3314, 3316,
                                3317, 3323, 3324, 3401, 3423, 3451, 3513, 3751, 3946};
}  // namespace

i32 IsMovementlessBullet(i32 id) {
    return std::find(std::begin(MOVEMENTLESS), std::end(MOVEMENTLESS), id) != std::end(MOVEMENTLESS)
               ? 1
               : 0;
}

Bullet::Bullet() = default;

Bullet::Bullet(u16 definitionId) {
    id = definitionId;
    definition = Find_Definition(definitionId);
    if (!definition)
        Report_System_Error(12000, "Load_Definition ERROR in Bullet::Bullet(%d)\n", definitionId);
    instanceIndex = static_cast<i16>(New_Instance(this));
    // Movement-less kinds get no mover, motion or action here.
    if (IsMovementlessBullet(definitionId)) {
        noMovement = 1;
    } else {
        mover = Create_Movement(definition->GetMovementKind());
        if (mover) mover->SetOwner(this);
        // Has to come before SetAction, which finds its shape through the motion and does nothing
        // without one.
        Restore_Looks();
        SetAction(START_ACTION);
    }
    extraWord = BULLET_EXTRA_WORD;
}

Bullet::~Bullet() {
    delete mover;
    if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
    // Destroy sets the light to -1, so a light it freed is not freed again here.
    if (light != -1 && Bullet_Hooks.freeLight) Bullet_Hooks.freeLight(light);
}

// The team is copied, so a later change of the unit's team does not reach the bullet. No reference
// is taken here, though Destroy releases one for the owner.
void Bullet::SetOwnerUnit(K2Object* unit) {
    owner = unit;
    team = unit ? unit->GetTeam() : 0;
}

// If the motion has no shape for the row, the old action and shape stay.
i32 Bullet::SetAction(i32 row) {
    Shape* s = motion ? motion->GetShape(row, 1, 1) : nullptr;
    if (!s) return 0;
    action = row;
    return K2ObjChild::SetMotion(s);
}

// A bullet that has hit stays in the table until it is deleted: an order
// reaching it there (a command names any instance) would make it hit twice.
i32 Bullet::AddCmd(const Cmd* c) {
    if (c->code != BULLET_ORDER_CODE || orderState != BULLET_IDLE || lifeState == 1) return 0;
    // The order is copied because currentOrder stays in use after this call, when the caller's
    // command may be gone.
    order = *c;
    currentOrder = &order;
    orderState = BULLET_ORDERED;
    return Process();
}

void Bullet::Move_Light() {
    if (light == -1) return;
    if (Bullet_Hooks.moveLight) Bullet_Hooks.moveLight(light, Pack_XY(x, y), z, LIGHT_RADIUS);
}

// The light gets the new place from the arguments, since x and y still hold the old one at this
// point.
i32 Bullet::Place(u32 xy, i32 newZ) {
    if (light != -1 && Bullet_Hooks.moveLight)
        Bullet_Hooks.moveLight(light, xy, newZ, LIGHT_RADIUS);
    return K2Object::Place(xy, newZ);
}

i32 Bullet::SetPosition(u32 xy, i32 newZ) {
    const i16 oldX = x;
    const i16 oldY = y;
    const i16 oldZ = z;
    const i32 result = K2ObjChild::SetPosition(xy, newZ);
    // The comparison uses the position the base call really left, so a bullet that stayed put does
    // not cause new lighting.
    if (light != -1 && (x != oldX || y != oldY || z != oldZ)) {
        Move_Light();
        if (Bullet_Hooks.lightingChanged) Bullet_Hooks.lightingChanged();
    }
    return result;
}

i32 Bullet::Destroy() {
    if (light != -1) {
        if (Bullet_Hooks.freeLight) Bullet_Hooks.freeLight(light);
        light = -1;
        if (Bullet_Hooks.lightingChanged) Bullet_Hooks.lightingChanged();
    }
    if (owner) {
        K2Object* o = owner;
        // The owner is cleared before the release, so a second Destroy cannot release it twice.
        owner = nullptr;
        o->Release(id, REF_OWNER_RELEASE);
    }
    return K2ObjChild::Destroy();
}

float Bullet::GetSpeed() {
    return definition ? static_cast<float>(definition->GetSpeed()) * statMultiplier : 0.0f;
}

// Replaces both damages with a thirtieth of the definition's for each tick, cut to whole numbers:
// 15 ticks of damage 20 give 10. It needs a definition, and from then on both damage getters
// answer with these values.
void Bullet::SetDamageScale(i32 ticks) {
    flags |= BULLET_DAMAGE_OVERRIDE;
    const float factor = static_cast<float>(ticks) * PER_TICK;
    groundDamage = static_cast<i32>(static_cast<float>(definition->GetDamage()) * factor);
    airDamage = static_cast<i32>(static_cast<float>(definition->GetParamT()) * factor);
}

i32 Bullet::GetAirDamage() {
    if (flags & BULLET_DAMAGE_OVERRIDE) return airDamage;
    return definition ? definition->GetParamT() : 0;
}

i32 Bullet::GetGroundDamage() {
    if (flags & BULLET_DAMAGE_OVERRIDE) return groundDamage;
    return definition ? definition->GetDamage() : 0;
}

// A place shot carries actor 0 without aiming at anything: instance 0 is
// then no target, or a single-target impact would hit it wherever it is.
K2Object* Bullet::GetTargetUnit() {
    if (!currentOrder) return nullptr;
    if (!aimedAtObject && currentOrder->unit == 0) return nullptr;
    return Saved_Instance(currentOrder->unit);
}

// All the bits asked for must be set, so asking for none answers 1.
i32 Bullet::TestChargeFlags(i32 bits) {
    const u32 b = static_cast<u32>(bits);
    return (chargeFlags & b) == b ? 1 : 0;
}

// The charge flags go before the definition, and with both set the radius of 20 wins.
i32 Bullet::GetSplashRadius() {
    if (chargeFlags & BULLET_CHARGE_RADIUS_20) return RADIUS_20;
    if (chargeFlags & BULLET_CHARGE_RADIUS_30) return RADIUS_30;
    return definition ? definition->GetParamV() : 0;
}

i32 Bullet::TaskStep(Task*) {
    return 0;
}
