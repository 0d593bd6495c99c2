// The bullet: the game object that carries an attack or a spell from the
// unit that fires it to the place or object it hits. It flies with a mover
// and hits when the journey ends, or, for the movement-less kinds, hits a
// few ticks after its launch; the hit goes to the map's area impact, which
// reads the bullet's damage, radius, team, owner and flags through the
// game-object interface.
#pragma once

#include "core/object/cmd.h"
#include "core/object/k2objchild.h"

class Movement;
class RefCensus;
struct StateHash;
struct Task;

// Charge flags that shrink a bullet's impact radius.
constexpr u32 BULLET_CHARGE_RADIUS_20 = 0x8000;
constexpr u32 BULLET_CHARGE_RADIUS_30 = 0x10000;
constexpr i32 BULLET_ORDER_CODE = 3000;
constexpr i32 BULLET_CHECK = 588588;

// The order state: idle, order accepted, flying.
enum BulletOrderState : i32 { BULLET_IDLE = 0, BULLET_ORDERED = 1, BULLET_FLYING = 2 };

// The flags byte: the damage overrides are active; a shot sent back.
constexpr u8 BULLET_DAMAGE_OVERRIDE = 1;
constexpr u8 BULLET_REFLECTED = 2;

// Definition ids that hit without flying: no motion, no mover.
i32 IsMovementlessBullet(i32 id);

// The family's jobs and their ids: the bullet step (the task's bullet runs
// its TaskStep while it answers non-zero), the instant impact, and one call
// of an object's Process.
constexpr i32 JOB_BULLET_STEP = 1101;
constexpr i32 JOB_BULLET_ARRIVE_INSTANT = 9013;
constexpr i32 JOB_CALL_PROCESS = 9016;
i32 Bullet_Step_Job(Task* t);
i32 Call_Process_Job(Task* t);
// Adds the bullets' counter to the reference census of a loaded game.
void Install_Bullet_Ref_Counter();

class Bullet : public K2ObjChild {
  public:
    // A new bullet of the definition id, in the instance table, with its
    // definition, motion and mover; a missing definition is fatal.
    explicit Bullet(u16 definitionId);
    // An empty bullet for loading: its SL fills every field.
    Bullet();
    ~Bullet() override;

    i32 DoSL(SaveLoadManager* s) override;
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    ObjectDef* GetDefinition() override { return definition; }
    void SetDefinition(ObjectDef* d) override { definition = d; }
    i32 Process() override;
    i32 AddCmd(const Cmd* c) override;
    i32 SetCmd(const Cmd* c) override { return AddCmd(c); }
    i32 SetAction(i32 row) override;
    i32 GetSubKind() override { return action; }
    i32 IsBullet() override { return 1; }
    i32 Place(u32 xy, i32 z) override;
    i32 Destroy() override;
    i32 SetPosition(u32 xy, i32 z) override;
    i32 GetTeam() override { return team; }
    i16 GetStatModifier() override { return statModifier; }
    float GetStatMultiplier() override { return statMultiplier; }
    void SetStatModifier(i32 v) override { statModifier = static_cast<i16>(v); }
    void SetStatMultiplier(float v) override { statMultiplier = v; }
    float GetSpeed() override;
    K2Object* GetOwner() override { return owner; }
    // For a bullet the weapon slots carry the firing weapon's definition id.
    i32 GetWeaponId() override { return sourceWeaponId; }
    void SetTargetObject(i32 weaponId) override { sourceWeaponId = weaponId; }
    void* GetMover() override { return mover; }
    i32 IsAimedHigh() override { return aimedAtObject; }
    i32 SL(SaveLoadManager* s) override;
    i32 AfterLoad() override;
    i32 GetMajorType() override { return MAJOR_BULLET; }
    void SetDamageScale(i32 ticks) override;
    i32 GetAirDamage() override;
    i32 GetGroundDamage() override;
    K2Object* GetTargetUnit() override;
    i32 IsReflected() override { return (flags & BULLET_REFLECTED) ? 1 : 0; }
    i32 GetChargeFlags() override { return static_cast<i32>(chargeFlags); }
    void SetChargeFlags(i32 bits) override { chargeFlags |= static_cast<u32>(bits); }
    void ClearChargeFlags(i32 bits) override { chargeFlags &= ~static_cast<u32>(bits); }
    i32 TestChargeFlags(i32 bits) override;
    i32 GetSplashRadius() override;

    // The family's step, run by the bullet step job: 0 ends the task. The
    // plain bullet has none; lingering spells replace it.
    virtual i32 TaskStep(Task* task);

    // The launcher's set-up: the owner with its team, the chase flag and
    // the sent-back mark.
    void SetOwnerUnit(K2Object* unit);
    void SetAimedAtObject(i32 aimed) { aimedAtObject = aimed ? 1 : 0; }
    void MarkReflected() { flags |= BULLET_REFLECTED; }

    // The instant impact of a movement-less bullet (job 9013).
    static i32 ArriveInstant(Task* task);
    // Ticks from a movement-less bullet's launch to its hit.
    i32 InstantDelay();
    // The object an instant impact is aimed at, held by its task; null for
    // a bullet aimed at a point.
    K2Object* InstantTarget();
    // The references the bullet holds while it flies: itself, its owner and
    // what its mover chases.
    virtual void Count_References(RefCensus& census);

    // What of the bullet the battle's per-tick digest holds.
    void Hash_State(StateHash& h);

  protected:
    // The hit: the map's impact, the hit sound and effect, the end.
    void Hit_And_End();
    i32 Start_Flight();
    // The movement-less path: the hit waits a few ticks; each class names
    // its own fatal codes for a task that cannot be scheduled and a target
    // already dead.
    void Launch_Instant(i32 scheduleCode = 2053053, i32 deadCode = 2053054);
    // The mover's start towards a point, the shared arguments.
    i32 Move_To_Point(const i16* point);
    // The source weapon's hit sound at the bullet; the definition's hit
    // effect at a point.
    void Play_Hit_Sound();
    void Hit_Effect_At(i32 atX, i32 atY, i32 atZ);
    // Off the map, and the bullet's own reference given back.
    void End_Self();
    // A light entry, when one is attached, follows the bullet.
    void Move_Light();
    i32 SL_Fields(SaveLoadManager* s);
    // The bullet's own block, closed by its check value.
    i32 SL_Bullet_Block(SaveLoadManager* s);
    // What a class adds after the bullet's block: nothing for the plain one.
    virtual i32 SL_Own(SaveLoadManager*) { return 1; }
    // A spell's whole save: the object, drawable and bullet parts, then its
    // own block, each failure fatal with the class's text and code (four
    // of each, in that order).
    struct SLReports {
        i32 codes[4];
        const char* texts[4];
    };
    i32 SL_Reporting(SaveLoadManager* s, const SLReports& r);
    i32 SL_Owner_And_Mover(SaveLoadManager* s);
    // The motion and current shape of the loaded definition.
    void Restore_Looks();
    ObjectDef* Source_Weapon();

    ObjectDef* definition = nullptr;
    i32 sourceWeaponId = 0;
    Motion* motion = nullptr;
    i32 action = 0;
    Movement* mover = nullptr;
    Cmd* currentOrder = nullptr;
    i32 orderState = BULLET_IDLE;
    u8 spare = 0;
    Cmd order{};
    K2Object* owner = nullptr;
    i16 statModifier = 0;
    float statMultiplier = 1.0f;
    i32 team = 0;
    i32 light = -1;
    u8 aimedAtObject = 0;
    u8 flags = 0;
    i32 groundDamage = 0;
    i32 airDamage = 0;
    i32 noMovement = 0;
    u32 chargeFlags = 0;
};
