// A unit in a saved game: guard bytes around the root object, the drawable
// object and the unit's own block. Unit pointers are never written: targets,
// the attached object and hero items go by instance index and come back
// through the table without new references (the counts are saved with each
// object). Every count and index read is checked before it is used: a value
// a unit cannot hold fails the load.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd_sl.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/motion/motion.h"
#include "units/motion/motion_cache.h"
#include "units/save/unit_sl_parts.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"

namespace {
constexpr u8 GUARD_OPEN = '"';
constexpr u8 GUARD_CHILD = '#';
constexpr u8 GUARD_UNIT = 'e';
constexpr u8 GUARD_CLOSE = 'X';
constexpr u8 UNIT_CHECK = '5';
// Far above what effects and weapon charges make of a multiplier.
constexpr float MAX_SAVED_FACTOR = 1000.0f;

// The multipliers scale hit points, ranges and speeds that become integers
// again: a saved one must be a number a unit can reach.
bool Factor_Valid(float f) {
    return std::isfinite(f) && f >= 0.0f && f <= MAX_SAVED_FACTOR;
}

// The builder's mark of the local player's placement cursor is that
// machine's own interface state: the digest leaves it out.
constexpr u32 PENDING_PLACING_MARK = 0x40;

i32 SL_Pending_Effects(SaveLoadManager* s, u32* pending) {
    if (!s->IsDigest()) return s->SL4(pending);
    u32 shared = *pending & ~PENDING_PLACING_MARK;
    return s->SL4(&shared);
}

// A guard byte: written, or read and compared (a wrong one fails the load:
// the bytes came from a file).
i32 SL_Guard(SaveLoadManager* s, u8 value) {
    u8 b = value;
    return s->SL1(&b) && b == value;
}
}  // namespace

// A part that fails through the stream gives 0 at once, and so does any
// failure on load; a part of a running unit that cannot save is the part's
// fatal report.
i32 Unit::SL(SaveLoadManager* s) {
    const i32 kind = ID();
    if (!SL_Guard(s, GUARD_OPEN)) return 0;
    if (!K2Object::DoSL(s)) {
        if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
        Report_System_Error(9823572, "Unit::SL ERROR0 [%d]", kind);
    }
    if (!SL_Guard(s, GUARD_CHILD)) return 0;
    if (!K2ObjChild::DoSL(s)) {
        if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
        Report_System_Error(9823272, "Unit::SL ERROR1 [%d]", ID());
    }
    if (!SL_Guard(s, GUARD_UNIT)) return 0;
    if (!DoSL(s)) {
        // On load a refused value fails the load like a short file.
        if (s->Error() != SL_ERROR_NONE || s->IsLoading()) return 0;
        Report_System_Error(9323272, "Unit::SL ERROR2 [%d]", ID());
    }
    return SL_Guard(s, GUARD_CLOSE);
}

i32 Unit::DoSL(SaveLoadManager* s) {
    u8 check = UNIT_CHECK;
    if (!s->SL1(&check)) return 0;
    if (check != UNIT_CHECK) return 0;
    if (!SL_Fixed(s)) return 0;
    check = UNIT_CHECK;
    if (!s->SL1(&check)) return 0;
    if (check != UNIT_CHECK) return 0;
    if (s->IsLoading() && !SL_Counts_Valid()) return 0;
    return SL_Owned(s) && SL_Fire_Stage(s);
}

// The command-ready flag is each machine's own (a possession sets it by the
// local player), so the digest leaves it out.
i32 Unit::SL_Fixed(SaveLoadManager* s) {
    if (!s->SL2(&hp) || !s->SL2(&mp) || !SL_Cmd(s, &currentOrder) || !s->SL4(&orderPhase) ||
        !s->SL1(&newOrder) || !s->SL1(&holdCount) || !s->SL2(&statModifier) ||
        !s->SL4(&speedMultiplier) || !s->SL1(&statBonus) || !s->SL4(&speedFactor) ||
        !s->SL4(&maxHPFactor) || !s->SL4(&weaponFactor) || !s->SL1(&flagA) || !s->SL1(&flagB) ||
        !s->SLLook(&commandReady, 1) || !SL_Pending_Effects(s, &pendingEffects) ||
        !s->SL4(&effects1) || !s->SL4(&effects2) || !s->SL4(&effectTasks1) ||
        !s->SL4(&effectTasks2) || !s->SL2(&constructionCounter) || !s->SL4(&buildProgress) ||
        !s->SL1(&built) || !s->SL1(&approachCounter) || !s->SLLook(&panelCounter, 2) ||
        !s->SL4(&chargeProgress) || !s->SL4(&actionProgress) || !s->SL2(&shieldAbsorbed) ||
        !s->SL1(&watchFlag) || !s->SL2(&watchRegion) || !s->SL1(&controlTeam) ||
        !s->SL1(&convertTeam) || !s->SL1(&teamFlag) || !s->SL1(&carrierFlag) ||
        !s->SL1(&ridingFlag) || !s->SL2(&carrierIndex) || !s->SL2(&linkedUnit) ||
        !s->SL1(&queuedCount))
        return 0;
    // The duels are not saved: a loaded hero fights none, or it would stay
    // out of every other unit's reach for ever.
    if (s->IsLoading()) effects2 &= ~EFFECT2_DUEL;
    // Slots past the queued count are stale: saved, but no state.
    for (i32 k = 0; k < MAX_UNIT_ORDERS; ++k)
        if ((!s->IsDigest() || k < queuedCount) && !SL_Cmd(s, &queue[k])) return 0;
    // The first motion byte stands twice; the second copy is the one kept.
    UnitMotionState& m = motionState;
    if (!s->SL1(&m.queueCount) || !s->SL1(&m.motionFlag)) return 0;
    for (MotionEntry& e : m.queue)
        if (!s->SL1(&e.action) || !s->SL1(&e.step) || !s->SL1(&e.minor)) return 0;
    if (!s->SL1(&m.queueCount) || !s->SL1(&m.currentMinor) || !s->SL1(&m.motionSet)) return 0;
    if (!s->SL1(&team) || !s->SL1(&team2) || !s->SL2(&kindCopy) || !s->SLLook(&markerShown, 1) ||
        !s->SL1(&assignmentCount))
        return 0;
    for (u16& a : assignments)
        if (!s->SL2(&a)) return 0;
    if (!s->SL2(&builder) || !s->SL2(&rallyX) || !s->SL2(&rallyY) || !s->SL2(&rallyZ) ||
        !s->SLLook(&sharesSight, 1) || !s->SL1(&noBlock))
        return 0;
    for (HeroItem& h : heroItems)
        if (!s->SL2(&h.id) || !s->SL1(&h.count) || !s->SL4(&h.index)) return 0;
    if (!s->SL2(&heroCounter) || !s->SL1(&heroMode) || !s->SL1(&heroStance) || !s->SL1(&maxLevel) ||
        !s->SL1(&formationCounter) || !s->SL1(&hitFlag) || !s->SL1(&cloakLevel) ||
        !s->SL1(&cloakSelf) || !s->SL4(&propertyFlags) || !s->SL1(&detector) || !s->SL2(&kills) ||
        !s->SL2(&experience) || !s->SL1(&level) || !s->SLLook(&pulseValue, 1) ||
        !s->SLLook(&pulseDirection, 1) || !s->SLLook(&pulseCounter, 2) || !s->SL1(&orderOption) ||
        !s->SL2(&upgradeBits) || !s->SL4(&timedProgress) || !s->SL4(&progressRate) ||
        !s->SL2(&partValue) || !s->SL4(&animationHold) || !s->SL1(&changeFlag) ||
        !s->SL1(&loaded) || !s->SL4(&damageSource) || !s->SL1(&dormant) || !s->SL4(&movementLink) ||
        !s->SL1(&movementFlag))
        return 0;
    return SL_Target(s, &target1) && SL_Target(s, &target2);
}

i32 Unit::SL_Counts_Valid() const {
    if (queuedCount > MAX_UNIT_ORDERS || assignmentCount > MAX_ASSIGNMENTS) return 0;
    if (motionState.queueCount < 1 || motionState.queueCount > MOTION_QUEUE_SIZE) return 0;
    for (float f : {speedMultiplier, speedFactor, maxHPFactor, weaponFactor})
        if (!Factor_Valid(f)) return 0;
    if (!Saved_Index_Valid(carrierIndex) || !Saved_Index_Valid(linkedUnit) ||
        !Saved_Index_Valid(builder) || !Saved_Index_Valid(damageSource))
        return 0;
    for (const HeroItem& h : heroItems)
        if (!Saved_Index_Valid(h.index)) return 0;
    return SL_Animation_Valid();
}

// The animation steps a frame forward or back, never none, and so do the
// motions queued to play after it.
i32 Unit::SL_Animation_Valid() const {
    if (frameStep == 0) return 0;
    for (i32 k = 0; k < motionState.queueCount; ++k)
        if (motionState.queue[k].step == 0) return 0;
    return 1;
}

i32 Unit::AfterLoad() {
    if (savedFetchTask != -1) {
        // The task must be in the ring and be this unit's fetch.
        if (!MajorScheduler || savedFetchTask >= MajorScheduler->taskCount) return 0;
        Task* t = Index2Task(savedFetchTask);
        if (t->job != Unit::FetchOrderJob || t->firstArg != this) return 0;
        fetchTask = t;
        savedFetchTask = -1;
    }
    if (idleTask) idleTask->RelinkTask();
    if (cargo && !cargo->AfterLoad()) return 0;
    // A journey whose saved task is not its own came from a damaged file.
    const i32 moverFound = mover ? mover->AfterLoad() : 1;
    if (producer && !producer->ResolveTask()) return 0;
    if (attacker) attacker->RelinkTasks();
    return moverFound;
}

i32 Unit::AfterLoad2() {
    if (!definition) return 1;
    char file[64];
    std::snprintf(file, sizeof file, "%s.MOT", definition->GetName());
    motionTable = Get_Motion(ID(), file);
    // The cut the unit showed: the minor its playing queue entry names (after
    // SetAction the drawn one, which the current minor does not record),
    // else the current minor.
    const i32 action = motionState.queue[0].action;
    Shape* cut =
        motionTable ? motionTable->GetShape(action, motionState.queue[0].minor, 1) : nullptr;
    if (motionTable && !cut) cut = motionTable->GetShape(action, motionState.currentMinor, 1);
    if (cut) shape = cut;
    // A living unit is drawn from its motions: one whose kind has none, or
    // none for the saved action, came from a damaged file.
    return lifeState == 0 && (!motionTable || !cut) ? 0 : 1;
}
