// The game object of every unit and structure: its record after the
// drawable part, its construction and destruction, and the operations of
// the game-object interface that it answers. Every unit kind derives from
// it and keeps this record as its first part.
#pragma once

#include "core/object/cmd.h"
#include "core/object/k2objchild.h"
#include "platform/types.h"
#include "units/unit/unit_parts.h"
#include "units/unit/unit_target.h"

class Motion;
class ObjectDef;
class RefCensus;
class Weapon;
struct HitContext;
struct StateHash;
struct StatusEffect;
struct Task;
enum class StatusChange : u8;

constexpr i32 MAX_UNIT_ORDERS = 9;
constexpr i32 MAX_ASSIGNMENTS = 8;
constexpr i32 HERO_ITEM_SLOTS = 7;
constexpr u8 HERO_ITEM_WEAPON = 255;  // the count of a built-in weapon
constexpr i16 NO_RALLY_POINT = 32767;

// One motion of the unit's queue: the action, its frame step (+1 forward,
// -1 backward) and the minor.
struct MotionEntry {
    u8 action;
    i8 step;
    u8 minor;
};

constexpr i32 MOTION_QUEUE_SIZE = 3;

// The unit's part of the motion bookkeeping: entry 0 is the motion playing,
// entries 1 and 2 wait; the motion set is the column the lookups of
// weapon-driven rows use.
struct UnitMotionState {
    u8 queueCount;
    u8 motionFlag;
    MotionEntry queue[MOTION_QUEUE_SIZE];
    u8 currentMinor;
    u8 motionSet;
};

struct HeroItem {
    u16 id;     // an item or weapon definition id
    u8 count;   // 0 empty, HERO_ITEM_WEAPON a built-in weapon
    i32 index;  // the instance index of the item's weapon object
};

// What the battle panel shows of the unit's current work.
struct ProgressInfo {
    float ratio;
    i32 value;
};

class Unit : public K2ObjChild {
  public:
    // The empty object of a kind, filled by loading or by the kind's set-up.
    Unit();
    explicit Unit(u16 definitionId);
    ~Unit() override;

    void SetProperty();
    // The owner team byte, as the factories give it.
    void SetTeamIndex(i32 t) { team = static_cast<u8>(t); }
    // The builder index alone, without the reference SetBuilderIndex takes:
    // a unit being placed names its builder only while it is placed.
    void Set_Builder_Raw(i32 index) { builder = static_cast<i16>(index); }
    // The owned objects: each setter stores the object and links it back to
    // the unit; 0 for a null object, else 1.
    i32 SetMover(Movement* m);
    i32 SetAttacker(WeaponSet* a);
    i32 SetProducer(Producer* p);
    i32 SetIdleTask(IdleTask* t);
    i32 SetCargo(Cargo* c);
    using K2ObjChild::SetMotion;
    i32 SetMotion(Motion* table);
    void SetEffectLock(u32 m1, u32 m2);
    void ClearEffectLock(u32 m1, u32 m2);
    i32 TestEffectLock(u32 m1, u32 m2) const;
    i32 ResetBuildTimer();
    // Construction (job 1703, its argument the structure): one step with
    // the total build amount, 1 to go on, 0 when built, sold or dead.
    i32 ConstructionStep(i32 total);
    static i32 ConstructionJob(Task* task);

    // Record accessors.
    ObjectDef* GetDefinition() override { return definition; }
    void SetDefinition(ObjectDef* d) override { definition = d; }
    i32 IsUnit() override { return 1; }
    i32 StepFrame() override { return 0; }
    i32 GetMajorType() override { return MAJOR_UNIT; }
    i32 GetHP() override { return hp; }
    i32 GetMP() override { return mp; }
    i32 HasNewOrder() override { return newOrder; }
    void* GetTarget1() override { return &target1; }
    void* GetTarget2() override { return &target2; }
    void HoldOrder() override { ++holdCount; }
    i32 GetHoldCount() const { return holdCount; }
    void ReleaseOrder() override { --holdCount; }
    Cmd* GetOrder(Cmd* out) override;
    i16 GetStatModifier() override { return statModifier; }
    void SetStatModifier(i32 v) override { statModifier = static_cast<i16>(v); }
    float GetStatMultiplier() override { return speedMultiplier; }
    void SetStatMultiplier(float f) override { speedMultiplier = f; }
    i32 GetBoostedStat() override;
    void SetStatBonus(i32 v) override { statBonus = static_cast<u8>(v); }
    float GetSpeed() override;
    // A charged weapon in hand speeds its carrier up (and back down).
    void ScaleSpeedFactor(float f) { speedFactor *= f; }
    i32 IsSelected() override { return commandReady; }
    void Select() override { commandReady = 1; }
    void Deselect() override { commandReady = 0; }
    i32 IsMarkerShown() override { return markerShown; }
    i32 IsWatchRegistered() override { return watchFlag; }
    i32 IsStructure() override;
    i32 IsBuilt() override { return built; }
    i32 GetFlags() override { return static_cast<i32>(propertyFlags); }
    i32 SetFlags(i32 bits) override;
    i32 ClearFlags(i32 bits) override;
    i32 GetNoBlock() override { return noBlock; }
    Shape* GetShape() override { return shape; }
    Motion* GetMotionTable() override { return motionTable; }
    i32 GetMotionFlag() override { return motionState.motionFlag; }
    void ClearMotionFlag() override { motionState.motionFlag = 0; }
    void* GetMover() override { return mover; }
    void* GetAttacker() override { return attacker; }
    void* GetProducer() override { return producer; }
    void* GetLinkObject() override { return idleTask; }
    void* GetCargo() override { return cargo; }
    void* GetWorkObject() override { return followWatcher; }
    K2Object* GetShadow() override { return shadow; }
    K2Object* GetSelector() override { return selector; }
    void* GetWorkBuild() override { return workOrders[WORK_BUILD]; }
    void* GetResearch() override { return workOrders[WORK_RESEARCH]; }
    void* GetUpgrade() override { return workOrders[WORK_UPGRADE]; }
    void* GetClone() override { return workOrders[WORK_CLONE]; }
    void* GetMutate() override { return workOrders[WORK_MUTATE]; }
    void* GetChangeLevel() override { return workOrders[WORK_CHANGE_LEVEL]; }
    void* GetPushBack() override { return workOrders[WORK_PUSH_BACK]; }
    void* GetWorkRepair() override { return workOrders[WORK_REPAIR]; }
    K2Object* GetAttachedObject() override { return attachedObject; }
    i32 GetBuilderIndex() override { return builder; }
    void SetBuilderIndex(i32 index) override;
    void SetRallyPoint(i32 xy, i32 z) override;
    i32 GivesSight() override { return sharesSight; }
    i32 GetOrderOption() override { return orderOption; }
    void SetOrderOption(i32 v) override { orderOption = static_cast<u8>(v); }
    void* GetGroupInfo() override { return groupInfo; }
    void SetGroupInfo(void* v) override { groupInfo = v; }
    i32 GetHeroCounter() override { return heroCounter; }
    void SetHeroCounter(i32 v) override { heroCounter = static_cast<u16>(v); }
    i32 GetHeroMode() override { return heroMode; }
    // Applies a hero mode: the old mode's leaving, the new one's entering,
    // then the mode is stored. Modes are read as the byte the unit keeps.
    void SetMode(i32 mode);
    i32 GetHeroStance() const { return heroStance; }
    i32 GetStatBonus() const { return statBonus; }
    i32 GetHitFlag() override { return hitFlag; }
    i32 IsCloaked() override { return cloakLevel <= 100; }
    // 255 fully seen down to 0 fully hidden.
    i32 GetCloakLevel() const { return cloakLevel; }
    i32 IsDeStealthRegistered() override { return detector; }
    void MarkDeStealthRegistered() override { detector = 1; }
    void ClearDeStealthRegistered() override { detector = 0; }
    i32 GetKills() override { return kills; }
    i32 GetExperience() override { return experience; }
    i32 GetLevel() override { return level; }
    i32 SetLevel(i32 v) override;
    i32 GetKindCopy() override { return kindCopy; }
    i32 GetPanelCount() override { return panelCounter; }
    i32 GetFlagB() override { return flagB; }
    void SetFlagB(i32 v) override { flagB = static_cast<u8>(v); }
    i32 IsCarrier() override { return carrierFlag; }
    void SetCarrier(i32 v) override { carrierFlag = static_cast<u8>(v); }
    i32 IsRiding() override { return ridingFlag; }
    void SetRiding(i32 v) override { ridingFlag = static_cast<u8>(v); }
    i32 GetMovementFlag() override { return movementFlag; }
    void SetMovementFlag(i32 v) override { movementFlag = static_cast<u8>(v); }
    i16 GetUpgradeBitsA() override { return static_cast<i16>(upgradeBits); }
    i16 GetUpgradeBitsB() override { return static_cast<i16>(upgradeBits); }
    void ClearUpgradeBits() override { upgradeBits = 0; }
    i16 TestUpgradeBit(i32 n) override;
    void SetUpgradeBit(i32 n) override;
    void ClearUpgradeBit(i32 n) override;
    void SetAnimationHold(i32 v) override { animationHold = v; }
    void SetMovementLink(i32 v) override { movementLink = v; }
    i32 GetTeamFlag() override { return teamFlag; }
    i32 IsLoaded() override { return loaded; }
    void SetLoaded(i32 v) override;
    i32 IsDormant() override { return dormant; }
    void SetDormant(i32 v) override { dormant = static_cast<u8>(v); }
    i32 GetCarrierIndex() override { return carrierIndex; }
    void SetCarrierIndex(i32 index) override;
    void ClearCarrierIndex() override;
    i32 GetLinkIndex() override { return linkedUnit; }
    K2Object* GetLinkedObject() override;
    void SetLinkedInstance(i32 index) override;
    void ClearLinkedInstance() override;
    void SetHeading(float a) override;
    i32 IsHero() override;
    i32 GetSightRadiusIndex() override;
    // Animation: one step of the playing action (0 when it wrapped or
    // stopped), whether it can step without leaving the action, and the
    // ticks to its end and to the current shape's next key frame.
    i32 StepAnimation() override;
    i32 CanStepAnimation() override;
    i32 GetAnimationTicksLeft() override;
    i32 GetTicksToKeyFrame() override;

    // Kills, experience and levels, and the maximum HP and MP they and the
    // team's upgrades give.
    void AddKill(K2Object* victim, i32 amount) override;
    i32 GetMaxHP() override;
    i32 GetMaxMP() override;

    // Taking a hit from a bullet: the damage dealt goes to *damage (0 when
    // the hit does none); the result is the damage, or where an effect
    // replaces it the effect's 1/0.
    i32 Hit(K2Object* bullet, i32* damage) override;

    // Vital changes, death and removal, the change of team and the enemy
    // watch, with the range and cargo queries answered by the owned objects.
    void ChangeHP(i32 delta) override;
    void ChangeMP(i32 delta, i32 mpOnly) override;
    i32 IsUnkillable() override;
    i32 Destroy() override;
    i32 RemoveIfInserted() override;
    // 0 when t is already the unit's team, else 1.
    virtual i32 ChangeTeam(i32 t);
    void RefreshFromTeam() override;
    i32 StartWatch() override;
    i32 StopWatch() override;
    i32 GetSightRange() override;
    // The definition's sight in pixels, times the range factor unless 0.
    i32 GetWatchRadius() override;
    i32 InAttackRange(i32 xy, i32 z) override;
    i32 InAttackRangeAt(i32 xy, i32 z, i32* distance, i32* reach) override;
    i32 GetAttackReach() override;
    i32 IsTargetInRange() override;
    i32 GetCargoCapacity() override;
    i32 GetCargoFree() override;

    // Owned objects.
    i32 GetWeaponCount() override;
    K2Object* GetCurrentWeapon() override;
    i32 GetCurrentWeaponIndex() override;
    void ResetWeaponIndex() override;
    i32 GetWeaponIdAt(i32 i) override;
    i32 SelectWeaponById(i32 id) override;
    i32 FindWeaponSlotById(i32 id) override;
    K2Object* FindWeaponById(i32 id) override;
    K2Object* GetWeaponById(i32 i) override;
    i32 GetMaxRanges(i32* ground, i32* air) override;
    i32 GetStrengthValues(i32* a, i32* b) override;
    i32 ProducerCountQueued(i32 id) override;
    i32 ProducerCancel(i32 id) override;
    i32 ProducerRemainingTime() override;
    i32 ProducerQueuedCost(i32* a, i32* b, i32* c) override;
    i32 ProducerMake(i32 id) override;
    i32 MutateRemaining() override;
    i32 ResearchRemaining() override;
    i32 MutateTargetId() override;
    K2Object* GetFirstPassenger() override;
    void UnloadPassenger(i32 n) override;
    i32 IsMoving() override;
    i32 IsMoverBusy() override;
    i32 IsMoverActive() override;
    i32 GetMoverTargetNoBlock() override;
    i32 IsAttacking() override;

    // Status words.
    void SetEffect(i32 m1, i32 m2) override;
    void SetPendingEffect(i32 bits) override;
    void ClearEffect(i32 m1, i32 m2) override;
    void ClearPendingEffect(i32 bits) override;
    i32 TestEffect(i32 m1, i32 m2) override;
    i32 TestPendingEffect(i32 bits) override;
    i64 GetEffectDisplay1() override;
    i64 GetEffectDisplay2() override;
    void ClearMindEffects() override;
    i32 GetProgressInfo(ProgressInfo* out) override;

    // Hero items and assignments.
    void AddItemCount(i32 id, i32 delta) override;
    i32 AddItemObject(i32 index) override;
    i32 RemoveItemObject(i32 index) override;
    i32 GetItemAt(i32 i) override;
    K2Object* GetItemWeapon(i32 i) override;
    i32 CollectChargedWeapons(void* list) override;
    i32 GetItemCount(i32 id) override;
    i32 GetActiveItem(i32 i) override;
    i32 CountItems() override;
    void UpdateAssignmentInfo(i32 id) override;
    i32 IsAssigned(i32 id) override;

    // Teams, sight and the rally point.
    i32 GetTeam() override { return team; }
    i32 GetTeam2() override { return team2; }
    i32 GetOriginalTeam() override { return controlTeam; }
    i32 GetRallyPoint(i16* out) override;
    void UpdateShareSight() override;
    i16 GetMinimapColour(i32 cellX, i32 cellY) override;
    void SetNoBlock(i32 v) override;

    // Footprint and area.
    i32 GetAreaRect(u32 origin, i32 a, u32* ul, u32* lr) override;
    i32 GetCellRect(i32 a, u32* ul, u32* lr) override;
    i32 GetPathRect(u32* ul, u32* lr) override;
    i32 GetFootprintKind() override;
    i32 GetFootprintFlags() override;
    u32* GetFootprintOffset(u32* out) override;
    u32* GetFootprintSize(u32* out) override;
    i32 IsAtPoint(const i16* point) override;

    // Operations the family adds after the drawable ones.
    virtual i32 LaunchParts(i32 arg);
    virtual i32 RecallParts(i32 arg);
    // Places a unit or a finished structure at a chosen spot; flag 1 skips
    // the position test.
    virtual i32 ProcessBuild(u32 xy, i32 z, i32 strict, i32 flag);
    virtual i32 CreateParts(i32 count);

    // Placement, map presence, motion choice and shape queries.
    i32 Place(u32 xy, i32 z) override;
    i32 PlaceEx(u32 xy, i32 z) override;
    i32 Insert2Map() override;
    i32 RemoveFromMap() override;
    i32 UpdatePathBlock() override;
    i32 SetPathBlock(i32 on) override;
    i32 IsInPathMap() override;
    void SetLifeState(i32 state) override;
    i32 SetPosition(u32 xy, i32 z) override;
    i32 MoveTo(i32 xy, i32 z) override;
    void JoinSelection() override;
    void LeaveSelection() override;
    i32 SetAction(i32 action) override;
    i32 SetMotionCut(i32 action, i32 minor) override;
    i32 SetMotionEx(i32 action, i32 minor, i32 step, i32 flag) override;
    i32 PushMotion(i32 action, i32 minor, i32 step) override;
    i32 PopMotion() override;
    i32 HasMotionCut(i32 action, i32 minor) override;
    i32 IsMotionQueued(i32 action) override;
    i32 GetSubKind() override;
    i32 WeaponFlagById(i32 weaponId) override;
    i32 CanUseWeaponById(i32 weaponId) override;
    void EquipWeaponById(i32 index) override;
    i32 GetLayer() override;
    i32 IsGroundUnit() override;
    i32 ShapeTest(i32 a, i32* b, i32* c, i32* d) override;
    i32 FindShapePoint(i32 point, i32* ox, i32* oy, i32* oz) override;
    void GetRidePoint(i16* out) override;
    void GetRidePoint2(i16* out) override;
    // Action rows from the layer, the riding state and the row playing.
    i32 UpdateMotionState();
    // The minor of the motion now playing.
    i32 GetCurrentMinor() const { return motionState.currentMinor; }
    // Motion lookups; rows 3 and 9 of a skeleton table follow the current
    // weapon's skeleton. 0 without a motion table.
    i32 GetMotionFrameCount(i32 row, i32 minor);
    i32 GetMotionMinorCount(i32 row);
    Shape* GetMotionCut(i32 row, i32 minor);
    Shape* GetMotionCutStep(i32 row, i32 minor, i32 motionSet);
    Shape* GetMotionShape(i32 row, i32 minor, i32 frame);

    // Drawing: the normal, hidden, under-construction and changing looks.
    i32 Draw(u32 clipUL, u32 clipLR, u32 view) override;
    // Both always 0.
    i32 DrawUnderConstruction(u32 clipUL, u32 clipLR, u32 view);
    i32 DrawChanging(u32 clipUL, u32 clipLR, u32 view);

    // Orders, dispatch and save: declared and defined with the order code.
    i32 Process() override;
    i32 AddCmd(const Cmd* c) override;
    i32 SetCmd(const Cmd* c) override;
    i32 PushCmd(const Cmd* c) override;
    i32 AppendOrder(const Cmd* c) override;
    i32 ReplaceOrders(const Cmd* c) override;
    i32 PushOrder(const Cmd* c) override;
    i32 ClearOrders() override;
    i32 EndOrder() override;
    void InterruptWork() override;
    i32 HasQueuedOrders() const { return queuedCount != 0; }
    // Takes the front order out: 0 when the queue is empty.
    i32 PopOrder(Cmd* out);
    // Drops entry i with its references: 0 when there is none.
    i32 RemoveOrderAt(i32 i);
    // Runs an order that acts the moment it arrives: 1 when nothing is
    // left to queue.
    i32 RunImmediateOrder(const Cmd* c);
    i32 ProcessCommand();
    // The order-fetch task's job: its argument is the unit.
    static i32 FetchOrderJob(Task* task);

    i32 SL(SaveLoadManager* s) override;
    i32 DoSL(SaveLoadManager* s) override;
    i32 AfterLoad() override;
    i32 AfterLoad2() override;

    // The state digest of the headless runner: every field the battle's
    // outcome depends on, none that only drawing reads.
    void Hash_State(StateHash& h);

    // The values a map gives its preset units.
    // Hit points x percent / 100, at least 1.
    void ScaleHP(i32 percent);
    // Magic points := percent of the definition's maximum.
    void SetMPPercent(i32 percent);
    // A resource site's preset amount (4000: the kind's default), passed to
    // the site classes; other units ignore it.
    void SetSiteAmount(i32 amount);
    virtual void SetKiOreAmount(i32 amount) {}
    virtual void SetOrePlaceAmount(i32 amount) {}

    // The upper operations of the object interface and their companions:
    // hit-point ratio, levels, cargo room, waking up, detectors, founding
    // the main building, build-order queries, hero weapon charges, weapon
    // pick-up and drop, and the attack range.
    i32 GetHPPercent() override;
    i32 GetLevelUpExperience() override;
    i32 GetCargoSize() override;
    i32 WakeUp() override;
    i32 IsDetectorKind() override;
    i32 FoundMainBuilding() override;
    i32 CountBuildOrders(i32 structureId) override;
    i32 IsBuilding(i32 structureId) override;
    i32 ApplyWeaponCharge(i32 flags) override;
    i32 RemoveWeaponCharge(i32 flags) override;
    i32 CanPickupWeapon() override;
    i32 HasUsableWeapon() override;
    // The definition's range value, times the range factor unless 0.
    i32 GetAttackRange() override;
    // 0 when t is already the unit's team, else 1 after the change.
    i32 SetOwnerTeam(i32 t);
    // Row 12 while riding, else 2, set only when another row plays.
    i32 UpdateCarrierMotion();
    // A refused weapon is deleted again: 1 added, 0 not.
    i32 AddWeaponById(i32 weaponId, i32 chargeFlags);
    i32 AddWeaponObject(Weapon* weapon);
    i32 PickupWeapon(Weapon* weapon);
    i32 DropWeapon();
    i32 HasFreeItemSlot() const;

    // Movement, follow, target, move-then-change, stand, patrol and wait
    // orders: the handlers of their codes and the wait order's job.
    i32 CmdMove();
    i32 CmdMoveFollow();
    i32 CmdAttackWithWeapon();
    i32 CmdFireAt();
    i32 CmdMount();
    i32 CmdPickUpUnit();
    i32 CmdPickUp();
    i32 CmdCapture();
    i32 CmdDismountAt();
    i32 CmdSettle();
    // The capture step: 1 when the target went over to this unit's team.
    i32 TakeOver(K2Object* target);
    i32 CmdMoveThenChange();
    // The argument tells the stand orders apart; it is not used.
    virtual i32 CmdStand(i32 arg);
    i32 CmdPatrol();
    i32 CmdWait();
    static i32 WaitJob(Task* task);

    // Transport orders: walk to a transport to board it, fetch a unit into
    // the hold, put down one passenger kind, drive and unload everybody.
    i32 CmdGoToCarrier();
    i32 CmdLoadUnit();
    i32 CmdUnloadUnit();
    i32 CmdUnloadAllAt();

    // Construction, production, research, upgrade and change-of-kind orders.
    i32 CmdCancelWork();
    i32 CmdBuild();
    i32 CmdBuildAt();
    i32 CmdUpgrade();
    i32 CmdResearch();
    i32 CmdCancelResearch();
    i32 CmdCancelUpgrade();
    // Change of kind: the unit becomes a unit of kind id in place (0, and
    // nothing changed, when id names no unit definition), and the orders
    // 5000 and 5003 that run it.
    i32 ChangeElements(i32 id);
    i32 cmdChange();
    i32 CmdChangeInPlace();
    // Starts research id: 1 started or nothing to do, 0 refused.
    i32 comdResearch(i32 id) override;
    // Stops the running research and refunds it: 1.
    i32 CancelResearch(i32 unused) override;
    i32 CmdProduce();
    i32 CmdCancelProduce();
    // Phase 0 and the fetch of the next order.
    void End_Order_Now();
    // Marks the order ending (the new-order flag) and ends it unless it is
    // held: 1 when it ended, 0 when the holder of the count ends it later.
    i32 End_Unless_Held();
    // The mover's state, 0 (idle) without a mover.
    i32 Mover_State();

    // Attack orders: a unit (2000, 2008, 7000, 8000), a place (12000) and the
    // unit's own position (5013); the default order of a click and whether
    // the unit may attack now.
    virtual i32 CmdAttack();
    virtual i32 CmdWhereAttack();
    i32 CmdWhereAttack2();
    i32 GetDefaultOrder(K2Object* target, i32 unused) override;
    i32 GetDefaultGroundOrder(u32 xy, i32 z, i32 unused) override;
    i32 CanAttack(i32 code, K2Object* target, i32 slot) override;
    i32 CanTakeOrder(i32 code) override;
    i32 GetApproachPoint(i16* out) override;
    i16* GetScatterPoint(i16* out) override;

    // Delayed strike and recall: the strike falls 92 ticks after its start
    // (job 9020); the recall moves the unit next to its owner at once.
    i32 StartDelayedStrike(K2Object* attacker, i32 amount);
    static i32 DelayedStrikeJob(Task* task);
    i32 RecallToOwner(K2Object* owner);

    // Automatic weapon orders: the computer's choice of a weapon or spell for
    // an attack of the unit's own, filling the order (1) or refusing (0);
    // whether the weapon of a slot can hit a target; a friend of the group.
    i32 ChooseWeaponOrder(Cmd* order) override;
    i32 BuildSupportOrder(Cmd* order, i32 slot) override;
    i32 BuildTargetOrder(Cmd* order, i32 slot, i32 targetIndex) override;
    i32 CanWeaponAttack(i32 targetIndex, i32 slot);
    // The slot is not used: every support spell looks for the same friend.
    K2Object* FindGroupMemberNear(i32 slot);

    // Timed status effects: each start returns 1 when the effect started, 0
    // when it was refused or no task could be had, and changes nothing then.
    i32 StartWeakness();
    i32 StartStrength();
    i32 StartProtection();
    i32 StartAbsorption();
    i32 StartManaBurn();
    i32 StartSilence();
    i32 StartRoot();
    i32 StartGroundRoot();
    i32 StartStun(i32 count);
    i32 StartGiant();
    i32 StartShrink();
    i32 StartSlow();
    i32 StartReflection();
    i32 StartDamageShield();
    i32 StartHaste();
    // Clears the dispellable effects at once; their tasks undo their changes
    // at their next step. Always 1.
    i32 Dispel();
    // One run of an effect's task: non-zero keeps the task.
    i32 Run_Status_Task(const StatusEffect& e, Task* task);

    // Hiding: the hidden effect with a task of its own (job 1704) that fades
    // the unit out while no enemy detector is near and in again when one
    // comes or the hiding ends. 1 started, 0 refused (the task or the
    // effect runs already, or no task could be had).
    i32 StartCloak(i32 duration, u8 self);
    static i32 CloakJob(Task* task);
    // One step with the ticks left: the delay to the next step, 0 to end.
    i32 CloakStep(i32 count);
    // The orders 5010 (hide) and 6007 (stop hiding), queued and immediate.
    i32 CmdCloak();
    i32 PreCloak();
    i32 CmdUncloak();
    i32 PreUncloak();

    // Repair (4010), conversion (4009) and stopping it (5011), and the
    // hero's weapon switch (5005) and change of mode (5006) with their
    // immediate parts: those take the order and return 1 when they dealt
    // with it, 0 when it is to be queued.
    i32 CmdRepair();
    i32 CmdConvert();
    i32 CmdCancelEffect();
    i32 PreSwitchWeapon(const Cmd* c);
    i32 CmdSwitchWeapon();
    i32 PreChangeMode(const Cmd* c);
    i32 CmdChangeMode();
    // The special orders: a decoy (3005), self-destruction (5012) and its
    // task (job 1712, the weapon id saved with it), the done orders (6001,
    // 6006), removal with a refund (6002), summoning from items (6008), the
    // charge (6009, 6010) and its task (job 1720, the step saved with it),
    // stop (6012), the two-part operations (6020, 6021), take-off and
    // landing (6023, 6024) and the boost (10000).
    i32 CmdMakeDecoy();
    i32 CmdSelfDestruct();
    static i32 ProcessSelfDestruct(Task* task);
    i32 CmdDone();
    i32 Remove();
    // Summons a unit of the summoned kind for each item it can place: the
    // number made.
    i32 Summon();
    i32 CmdSummon();
    i32 CmdCharge();
    // 1 started, 0 refused (nothing collected, or a charge runs or is locked).
    i32 StartCharge();
    static i32 ChargeTask(Task* task);
    // One step of the charge: 1 to go on, 0 when it ended.
    i32 ChargeStep(i32 step);
    i32 CmdEndCharge();
    i32 CmdStop();
    i32 CmdPartsA();
    i32 CmdPartsB();
    i32 CmdTakeOff();
    i32 CmdLand();
    i32 CmdBoost();
    // Item, shop and weapon orders.
    i32 CmdTeleport();
    i32 CmdVisitShop();
    i32 CmdBuyItem();
    i32 CmdSellItem();
    i32 CmdDropWeapon();
    i32 CmdSwapWeapon();
    // A purchase: 1 when it delivered, so that it is paid for.
    i32 Buy_Weapon_Item(i32 item, bool mustFit);
    i32 Buy_Hero_Item(i32 item);
    i32 Hire_Unit(i32 kind);
    // 1 for the classes whose LaunchParts and RecallParts run two parts.
    virtual i32 HasParts() { return 0; }
    // One fading step of a decoy (job 1800): 10 HP less, destroyed at 0; 1
    // while it lives on, 0 when it is dead. Every unit answers it, so that
    // a loaded decoy, a plain unit then, still fades.
    virtual i32 DrainStep();

    // Riding: the link to the carrier named by the current order (job
    // 1724), turning to its heading and mounting; getting off it (job 1725).
    i32 StartLink();
    static i32 LinkJob(Task* task);
    i32 GetOff() override;
    static i32 GetOffJob(Task* task);
    // The hero mode's MP drain (job 1726), the item refill of kinds 1105
    // and 1121 (job 1730) and the airborne state's MP cost (job 1732).
    static i32 HeroUpkeepJob(Task* task);
    static i32 ItemRefillJob(Task* task);
    i32 StartAirborne();
    static i32 AirborneJob(Task* task);

    // Effects that take the unit out of its player's hands or change its
    // kind for a while; each start returns 1 when it started, 0 when
    // refused, and changes nothing then. Charm takes the team the unit
    // will fight for; conversion the instance index of the unit whose team
    // pays.
    i32 StartConfusion(i32 count);
    i32 StartCharm(i32 team);
    i32 StartPossession(K2Object* possessor);
    i32 StartMindLink(K2Object* source);
    i32 StartDoom(K2Object* source);
    i32 StartConvert(i32 targetIndex);
    i32 StartTransformation();
    // One run of such an effect's task under its job id: non-zero keeps it.
    i32 Run_Control_Task(i32 job, Task* task);

    // The breath pass's work on one unit: its terrain test, MP and HP
    // regeneration; true when it is due to lose 1 HP (the team's hurt list).
    bool Breathe();
    // Rides a unit in the cargo hold: 0 without a hold or when the hold
    // refuses it, else 1 with the carrying flag set.
    i32 TakeRider(i32 rider) override;
    i32 Stand(i32 arg) override { return CmdStand(arg); }
    // The first unit of a team not allied with the unit's near the point.
    K2Object* FindEnemyNear(u32 xy, i32 z, i32 radius);
    // The unit whose blow a delayed strike deals, -1 for none.
    i32 GetDamageSource() const { return damageSource; }
    // The references the unit's own holders take (its orders, target
    // holders, named units, mover and weapon set) and, while it lives, the
    // one it holds on itself; kinds with holders of their own add theirs.
    virtual void Count_References(RefCensus& census);
    // Whether every queued order names objects of the table: a queued order
    // holds what it names, so a running game's always do.
    bool Queued_Orders_Name_Objects() const;

  private:
    using Delivery = i32 (K2Object::*)(const Cmd*);
    bool Takes_No_Orders();
    K2Object* Carrier_Of_Rider(const Cmd* c, bool mayForward);
    // from: the delivery kind the carrier got the order by.
    void Mirror_To_Passenger(const Cmd* c, Delivery deliver, i32 from);
    void Start_Fetch_If_Idle();
    // Puts a copy at position pos (the others move back) and takes its
    // references; the actor rule clears an attack's weapon slot when the
    // order is another unit's.
    void Insert_Order(i32 pos, const Cmd* c, bool actorRule);
    void Drop_Queue();
    void Reserve_Build_Cost(const Cmd* c);
    void Wake_Idle_Task(bool alsoTurret);
    bool Is_Standing() const;
    i32 SL_Fixed(SaveLoadManager* s);
    i32 SL_Counts_Valid() const;
    i32 SL_Animation_Valid() const;
    i32 SL_Owned(SaveLoadManager* s);
    i32 SL_Work_Orders(SaveLoadManager* s);
    i32 SL_Fire_Stage(SaveLoadManager* s);
    // The attack orders' shared steps: the weapon of a slot (null outside
    // 0..7), an item weapon that has spent its uses leaving the set and the
    // item slots, giving an attack up (unless held), and kind 1122 going
    // when its place attack ends.
    K2Object* Weapon_In_Slot(i32 slot);
    void Spend_Item_Weapon(i32 slot);
    i32 Give_Up_Attack();
    void End_Place_Attack(u32 trace);
    // The approach of an attack whose target is out of range: 0 when the
    // mover cannot start.
    i32 Approach_Target();
    i32 Approach_Place();
    void Steer_In_Range(i32 mode);
    // The answer of CanAttack's last rules for a computer unit whose weapon
    // cannot hit the target; only game logic lets it give itself an order.
    i32 Computer_Attack_Fallback();

    // Taking a hit's steps.
    i32 Hit_Counts(const HitContext& c);
    void Ask_Worker_Change();
    i32 Shield_Absorbs(i32* d);
    i32 Apply_Charges(const HitContext& c, i32 d);
    // The bullet's own effect: 1 and the result when the hit ends there, 0
    // when the damage tail follows with *d.
    i32 Bullet_Effect(const HitContext& c, i32* d, i32* result);
    i32 Damage_Tail(const HitContext& c, i32 d);
    void Show_Damage_Stage();

    // Construction's helpers: the builder let go (its panel event unless
    // it is a structure, or with the flag unless it is of kind 1555), one
    // step of progress, completion and the sale.
    void Free_Builder(bool panelUnlessKind1555);
    // The build orders' steps: 8001 resumes, 9000 places.
    i32 Build_Order(bool resume);
    i32 Build_Walk(bool resume, K2Object* carrier);
    i32 Build_Work(bool resume, K2Object* carrier);
    i32 Build_Start(bool resume, K2Object* carrier, WorkOrder* work);
    void Begin_Site_Work(K2Object* carrier);
    K2Object* Build_Carrier();
    void Leave_Site(K2Object* site);
    // Ends the order (unless held): the structure waits for a builder, the
    // worker takes commands again.
    void End_Build();
    bool Within_Build_Reach(K2Object* carrier);
    // Research and upgrades: the start sound by tribe, whether one more
    // can be recorded, the refund of a running upgrade (false when none
    // runs) and a structure's picture while the bit lasts.
    void Play_Work_Sound();
    bool Has_Assignment_Room(i32 id, bool research);
    bool Give_Back_Upgrade();
    void Start_Work_Image(i32 bit);
    // The change of kind's steps.
    void Change_Mover(i32 id);
    void Change_Vitals(const ObjectDef* old, i32 id);
    // A hero's charged weapons, as definition id and charge flags, noted as
    // its weapon set changes.
    struct KeptWeapons {
        struct Charged {
            i32 id, flags;
        } weapons[8] = {};
        i32 charged = 0;
    };
    KeptWeapons Change_Weapons();
    void Move_Change_Limits(i32 target, i32 sign);
    bool Change_Fits(i32 target);
    void Give_Back_Change(i32 target);
    i32 Change_Refused();
    i32 Change_Interrupted();
    i32 Start_Change(i32 target);
    i32 Finish_Change(i32 target);
    void Advance_Construction(i32 total);
    void Complete_Construction();
    void Sell();

    // Placement's helpers: where a structure of the footprint flags stands
    // when it is placed at xy.
    static u32 Build_Grid_Spot(u32 xy, i32 footprintFlags);
    i32 Start_Construction(u32 xy, i32 z);
    void Place_Shadow(u32 xy, i32 z);
    void Start_Item_Refill(u32 delay);
    // The unit's sight at a point: it wakes dormant units there on every
    // machine, and marks the local fog when it shares its sight.
    void Stamp_Sight(u32 xy, i32 radiusIndex);
    void Mark_Sight_If_Cell_Changed(i32 nx, i32 ny, i32 radiusIndex);
    void Renew_Watch(i32 moved);
    void Play_Attack_Sound(i32 action);
    // The footstep of a walking unit entering its next minor.
    void Play_Footstep(i32 action, i32 minor);
    bool Attach_Weapon_Shape();
    void Detach_Weapon_Shape();
    // The ride point over (px, py, pz) of the shape posed there: the point
    // itself when the shape has none.
    void Ride_Point_From(bool second, i32 px, i32 py, i32 pz, i16* out);
    Shape* Weapon_Row_Shape(i32 row, i32 minor, i32 number);
    // Drawing's helpers: the team colour the shapes get (0x00BBGGRR), the
    // translucent draw of a hidden unit, the outline passes, one posed
    // translucent draw of a shape in a light colour, and the pulse step.
    u32 Draw_Colour();
    void Draw_Hidden(u32 clipUL, u32 clipLR, u32 view, u32 colour);
    void Draw_Outline(u32 clipUL, u32 clipLR, u32 view);
    void Draw_Faded(Shape* s, u32 clipUL, u32 clipLR, u32 view, i32 alpha, const float* light,
                    u32 colour);
    void Step_Pulse(i32 step, i32 top);
    // The missing parts of kind 1104 hidden on the shape; which were hidden.
    u8 Hide_Missing_Parts();
    void Show_Parts(u8 hidden);

    // Death's and the change of team's helpers.
    void Post_Unit_Event(i32 kind, i32 forTeam);
    // The events, the two team bytes and the refresh both changes of team share.
    void Switch_Team(i32 t);
    void Release_Reservation();
    void Leave_Carrier();
    void Free_Passenger();
    void Pick_Watch_Target(bool turret, i32 radius);

    // The timed status effects' shared steps.
    i32 Start_Status(const StatusEffect& e, i32 count);
    i32 Refuses_Status(const StatusEffect& e);
    i32 Step_Status(const StatusEffect& e, i32 count);
    void Change_Status(StatusChange change, bool undo);
    void Scale_With_Shadow(float factor);
    void Resume_Interrupted_Work();
    // The hiding, riding and airborne tasks' steps and their shared parts.
    void Fade_Cloak(i32 delta);
    i32 Fade_In_Or_Wait();
    i32 Fade_Out_Or_Wait();
    i32 Mount_Step();
    i32 Get_Off_Step();
    i32 Airborne_Step();
    // Replaces the unit's orders with one of its own code.
    void Give_Own_Order(i32 code);

    // The control effects' shared steps and their step tests.
    i32 Control_Refused(u32 m1, u32 m2, bool immune1117);
    Task* Add_Control_Task(i32 job, i32 count);
    void Attack_On_Its_Own();
    void End_Of_Control();
    i32 Step_Confusion(i32 count, bool charm);
    i32 Step_Possession(i32 count, Task* task);
    void Possession_Ended(Task* task);
    void Possessed_Died(Task* task);
    void Doom_Ended(Task* task);
    i32 Step_Mind_Link(i32 count);
    i32 Step_Doom(i32 count, Task* task);
    i32 Step_Convert(i32 count);
    i32 Step_Transformation(Task* task);
    // Off the map with the shadow and the marker, and the marker back over
    // the placed unit.
    void Lift_Off_Map();
    void Marker_Over_Unit();
    // Finds a free spot for the former kind: 0 when there is none yet.
    i32 Land_Transformed();
    void Rerun_Running_Order();
    // The repair order's steps and its end, which lets its target go.
    i32 Start_Repair();
    i32 Run_Repair(WorkOrder* work);
    void End_Repair();
    // The hero mode table's two halves, and a change of mode that ends
    // before its work is done giving the unit back to its player.
    void Leave_Mode(u8 mode);
    void Enter_Mode(u8 mode);
    void Leave_Mode_Change();

    i32 savedFetchTask = -1;  // the fetch task's ring position between load and AfterLoad

  protected:
    // After either change of team, with the team left: kinds kept in a
    // team's registry move their entry.
    virtual void Team_Changed(i32 from) { (void)from; }
    // The definition's area, or the shape's bounds when it gives none:
    // 0 when neither exists; fromShape tells which.
    i32 Area_Box(i32* left, i32* top, i32* right, i32* bottom, bool* fromShape);
    void Fill_Hero_Items();
    void Create_Owned_Objects();
    void Set_Drawable_Defaults();

    ObjectDef* definition = nullptr;
    ObjectDef* baseDefinition = nullptr;
    i16 hp = 0;
    i16 mp = 0;
    Task* fetchTask = nullptr;
    Cmd currentOrder{};
    i32 orderPhase = 0;
    u8 newOrder = 0;
    u8 holdCount = 0;
    i16 statModifier = 0;
    float speedMultiplier = 1.0f;
    u8 statBonus = 0;
    float speedFactor = 1.0f;
    float maxHPFactor = 1.0f;
    float weaponFactor = 1.0f;
    u8 flagA = 1;
    u8 flagB = 1;
    u8 commandReady = 1;
    u32 pendingEffects = 0;
    u32 effects1 = 0;
    u32 effects2 = 0;
    u32 effectTasks1 = 0;
    u32 effectTasks2 = 0;
    i16 constructionCounter = 0;
    float buildProgress = 0.0f;
    u8 built = 0;
    u8 approachCounter = 0;
    u16 panelCounter = 0;
    float chargeProgress = 0.0f;
    float actionProgress = 0.0f;
    u16 shieldAbsorbed = 0;
    WorkOrder* workOrders[WORK_SLOT_COUNT] = {};
    u8 watchFlag = 0;
    i16 watchRegion = -1;
    u8 controlTeam = 255;
    u8 convertTeam = 255;
    u8 teamFlag = 0;
    u8 carrierFlag = 0;
    u8 ridingFlag = 0;
    K2Object* attachedObject = nullptr;
    u8 movementFlag = 0;
    u8 queuedCount = 0;
    Cmd queue[MAX_UNIT_ORDERS]{};
    Motion* motionTable = nullptr;
    UnitMotionState motionState{1, 0, {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, 0, 0};
    Movement* mover = nullptr;
    WeaponSet* attacker = nullptr;
    Producer* producer = nullptr;
    IdleTask* idleTask = nullptr;
    Cargo* cargo = nullptr;
    SelfRepair* followWatcher = nullptr;
    u8 team = 255;
    u8 team2 = 255;
    u16 kindCopy = 0;
    UnitTarget target1{};
    UnitTarget target2{};
    K2Object* shadow = nullptr;
    u8 markerShown = 0;
    K2Object* selector = nullptr;
    u8 assignmentCount = 0;
    u16 assignments[MAX_ASSIGNMENTS] = {};
    i16 builder = -1;
    i16 carrierIndex = -1;
    i16 rallyX = NO_RALLY_POINT;
    i16 rallyY = NO_RALLY_POINT;
    i16 rallyZ = NO_RALLY_POINT;
    u8 sharesSight = 0;
    u8 noBlock = 0;
    void* groupInfo = nullptr;  // not saved
    HeroItem heroItems[HERO_ITEM_SLOTS] = {};
    u16 heroCounter = 0;
    u8 heroMode = 0;
    u8 heroStance = 0;
    u8 maxLevel = 20;
    u8 formationCounter = 0;
    u8 hitFlag = 1;
    u8 damageStage = 0;  // a structure's fire stage 0..3
    u8 cloakLevel = 0;
    u8 cloakSelf = 0;
    u32 propertyFlags = 0;
    u8 detector = 0;
    u16 kills = 0;
    u16 experience = 0;
    u8 level = 0;
    u8 pulseValue = 125;
    u8 pulseDirection = 1;
    i16 pulseCounter = 0;
    u8 orderOption = 0;
    u16 upgradeBits = 0;
    float timedProgress = 0.0f;  // the build progress of the unit's timed work
    float progressRate = 0.0f;
    i16 partValue = 0;
    i32 animationHold = 0;
    u8 loaded = 0;
    i32 damageSource = -1;
    u8 dormant = 0;
    i32 movementLink = 0;
    u8 changeFlag = 0;
    i16 linkedUnit = -1;
};
