// Building and tearing down a unit, and its property flags.
#include "units/unit/unit.h"

#include <cstdio>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/motion/motion_cache.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/work_create.h"

namespace {
constexpr u32 HERO_UPKEEP_DELAY = 0;  // the first step at once, then every 30 ticks
constexpr u32 HERO_UPKEEP_REF_SITE = 99995101;
}  // namespace

// Sets only the drawing scale: the owned objects stay null and no instance index is taken here.
Unit::Unit() {
    GetUnitScaleById(ID(), &scaleX, &scaleY);
}

// Builds a complete unit. The order matters: the definition must be loaded before the owned
// objects, which read its movement kind and name, and the weapon set must exist before a hero's
// item slots are filled from it.
Unit::Unit(u16 definitionId) {
    id = definitionId;
    instanceIndex = static_cast<i16>(New_Instance(this));
    definition = Load_Definition(definitionId);
    if (!definition) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Load_Definition Error in Unit::Unit(%d)\n", definitionId);
        System_Error_Msg(5000);
    }
    baseDefinition = definition;
    Create_Owned_Objects();

    // Both maximums are narrowed to 16 bits, so a definition must keep them at 32767 or below.
    hp = static_cast<i16>(definition->GetMaxHP());
    mp = static_cast<i16>(definition->GetMaxMP());
    kindCopy = definitionId;
    commandReady = 0;

    workOrders[WORK_BUILD] = CreateWorkBuild(this);
    workOrders[WORK_RESEARCH] = CreateResearch(this);
    workOrders[WORK_UPGRADE] = CreateUpgrade(this);
    workOrders[WORK_CLONE] = CreateClone(this);
    workOrders[WORK_MUTATE] = CreateMutate(this);
    workOrders[WORK_CHANGE_LEVEL] = CreateChangeLevel(this);
    workOrders[WORK_PUSH_BACK] = nullptr;
    workOrders[WORK_REPAIR] = CreateWorkRepair(this);
    followWatcher = CreateSelfRepair(this);

    if (IsHero()) Fill_Hero_Items();

    Set_Drawable_Defaults();
    cloakLevel = 255;
    // SetProperty touches only the rule bits, so all flags are zeroed first.
    propertyFlags = 0;
    SetProperty();

    // The reference is taken only when the task was really added, since the task keeps a pointer
    // to this unit.
    if (IsHero() && Unit_Hooks.heroUpkeepJob &&
        AddTask(Unit_Hooks.heroUpkeepJob, this, nullptr, HERO_UPKEEP_DELAY)) {
        AddRef(0, HERO_UPKEEP_REF_SITE);
    }
}

// The mover, weapon set, producer, idle behaviour, cargo hold, motion table,
// shadow and selection marker, in that order.
void Unit::Create_Owned_Objects() {
    // An empty hook leaves its part null, so users of a part must allow for its absence.
    const UnitHooks& h = Unit_Hooks;
    SetMover(h.createMovement ? h.createMovement(definition->GetMovementKind()) : nullptr);
    SetAttacker(h.createAttacker ? h.createAttacker(definition, 0) : nullptr);
    SetProducer(h.createProducer ? h.createProducer(id) : nullptr);
    // Kind 1554 and those from 1556 up get no idle task; 1555 is the one exception above the
    // limit.
    if ((id < 1554 || id == 1555) && h.newIdleTask) idleTask = h.newIdleTask(id);
    if (idleTask) idleTask->SetOwner(this);
    SetCargo(h.newCargo ? h.newCargo(id) : nullptr);

    char motionFile[16];
    // The buffer holds 15 characters and the terminator, so a name may have at most 11 before
    // ".MOT"; a longer one would lose the end of its extension.
    std::snprintf(motionFile, sizeof motionFile, "%s.MOT", definition->GetName());
    motionTable = Get_Motion(id, motionFile);

    shadow = h.newShadow ? h.newShadow(this) : nullptr;
    selector = h.newSelector ? h.newSelector(this, 1) : nullptr;
}

// The drawable part's scale, placement class and draw switches.
void Unit::Set_Drawable_Defaults() {
    GetUnitScaleById(id, &scaleX, &scaleY);
    // Kinds 1501 to 1999 get 1, all others 2: 1500 gives 2, 1501 gives 1.
    extraWord = id >= 1501 && id <= 1999 ? 1 : 2;
    const i32 movementKind = definition->GetMovementKind();
    renderOption1 = movementKind == 3 || movementKind == 4 ? 0 : 1;
    renderOption2 = id == 1560 ? 0 : 1;
}

// A hero carries its built-in weapons as items: weapon-set positions 1 and
// 2 (only 1 for kind 1078).
void Unit::Fill_Hero_Items() {
    if (!attacker) return;
    const i32 slots = id == 1078 ? 1 : 2;
    for (i32 i = 0; i < slots; ++i) {
        // Weapon position 0 is passed over: position 1 fills item slot 0 and position 2 slot 1. A
        // missing weapon leaves its slot untouched, so the pairing holds.
        K2Object* weapon = attacker->GetWeapon(i + 1);
        if (!weapon) continue;
        heroItems[i] = {weapon->ID(), HERO_ITEM_WEAPON, weapon->InstanceIndex()};
    }
}

// Deletes the parts the unit owns, the weapon set only after it has released its weapons. The
// motion table is not deleted, as it comes from Get_Motion. The instance index is given up last.
Unit::~Unit() {
    delete mover;
    if (attacker) {
        attacker->ReleaseAll();
        delete attacker;
    }
    delete followWatcher;
    delete producer;
    delete idleTask;
    delete cargo;
    delete selector;
    delete shadow;
    for (WorkOrder*& w : workOrders) {
        delete w;
        w = nullptr;
    }
    if (instanceIndex != -1) RemoveFromInstTbl(instanceIndex);
}

// Stores the pointer without deleting an earlier mover, so whoever replaces one must dispose of it
// first. The same holds for the other setters of owned parts.
i32 Unit::SetMover(Movement* m) {
    mover = m;
    if (!mover) return 0;
    mover->SetOwner(this);
    if (id == 1106 || id == 1114) mover->SetTargetNoBlock(1);
    return 1;
}

i32 Unit::SetAttacker(WeaponSet* a) {
    attacker = a;
    if (!attacker) return 0;
    attacker->SetOwner(this);
    return 1;
}

i32 Unit::SetProducer(Producer* p) {
    producer = p;
    if (!producer) return 0;
    producer->SetOwner(this);
    return 1;
}

i32 Unit::SetIdleTask(IdleTask* t) {
    // Only stores the task; Create_Owned_Objects links it to the unit itself.
    idleTask = t;
    return idleTask ? 1 : 0;
}

i32 Unit::SetCargo(Cargo* c) {
    cargo = c;
    if (cargo) cargo->SetCarrier(this);
    return cargo ? 1 : 0;
}

i32 Unit::SetMotion(Motion* table) {
    motionTable = table;
    return motionTable ? 1 : 0;
}

// The rules' bits are recomputed; bits that other code sets at run time are
// left alone.
void Unit::SetProperty() {
    if (!definition) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "Unit::SetProperty, def NULL\n");
        System_Error_Msg(47762515);
    }
    const i32 attr = definition->GetFlags();
    const i32 kind = ID();
    u32 bits = 0;
    if (attr & (0x4 | 0x2)) bits |= 0x1;
    if (attr & (0x20 | 0x10 | 0x8)) bits |= 0x2;
    // Exactly one of 0x4 and 0x8 is set, by the lowest attribute bit.
    bits |= (attr & 0x1) ? 0x4 : 0x8;
    if (definition->GetParamAF() != 0) bits |= 0x10;
    if (Is_Kind_Of(kind, {1101, 1102, 1110})) bits |= 0x20;
    if (IsHeroKind(kind)) bits |= 0x800;
    if (Is_Kind_Of(kind, {1026, 1080, 1124})) bits |= 0x1000;
    // Depends on the bits above, so it must follow them: kind 1026 has 0x1000 and therefore does
    // not get 0x4000.
    if (!(bits & (0x4 | 0x1000))) bits |= 0x4000;
    if (Is_Kind_Of(kind, {1515, 1550, 1555})) bits |= 0x10000;
    if (Is_Kind_Of(kind, {1051, 1026, 1127})) bits |= 0x20000;
    if (Is_Kind_Of(kind, {1556, 1557, 1558})) bits |= 0x40000;
    if (Is_Kind_Of(kind, {1531, 1532, 1546, 1517, 1545, 1117})) bits |= 0x80000;
    // This compares the whole attribute word: 0x20 alone matches, 0x24 does not.
    if (attr == 32 || kind == 1079) bits |= 0x100000;
    if (Is_Kind_Of(kind, {1515, 1555, 1051})) bits |= 0x1000000;
    if (kind == 1559) bits |= 0x2000000;

    // Every bit assigned above must be listed here, or it would stay set once its rule no longer
    // applies.
    constexpr u32 RULE_BITS = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x800 | 0x1000 | 0x4000 |
                              0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x100000 | 0x1000000 |
                              0x2000000;
    // Clears only the rule bits that no longer hold, so a bit that stays valid is not dropped in
    // between. With bits 0x4008, for example, 0x4 is cleared while 0x8 and 0x4000 are left as they
    // are.
    ClearFlags(static_cast<i32>(RULE_BITS & ~bits));
    SetFlags(static_cast<i32>(bits));
}

i32 Unit::LaunchParts(i32) {
    // A plain unit has no parts, so reaching any of these three operations is a fatal error;
    // classes with parts must override them. None has a return statement, so System_Error must not
    // come back.
    System_Error(245235);
}

i32 Unit::RecallParts(i32) {
    System_Error(567354);
}

i32 Unit::CreateParts(i32) {
    System_Error(3238760);
}
