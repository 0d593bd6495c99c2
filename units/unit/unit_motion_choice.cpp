// Which cut of its motion table a unit plays: the motion queue, the action
// rows chosen from the movement state, and the lookups, where rows 3 and 9
// of a skeleton table follow the skeleton of the weapon held.
#include <climits>

#include "core/defs/object_def.h"
#include "core/defs/skeleton.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_random.h"
#include "units/motion/motion.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 ACTION_ATTACK = 3;
constexpr i32 ACTION_STOP = 8;
constexpr i32 ACTION_SPECIAL = 9;
constexpr i32 PLAY_REVERSED = INT_MAX;
constexpr i32 UNIT_SOUND_BASE = 900;
constexpr i32 ACTION_FOOTSTEPS = 3;
// No unit operation sets a footstep row yet: every unit walks on row 0.
constexpr i32 FOOTSTEP_ROW = 0;

bool Is_Weapon_Row(i32 row) {
    return row == ACTION_ATTACK || row == ACTION_SPECIAL;
}

// The skeleton record read as its flat list of values: the id, the action
// count, 13 minor counts, 13 x 10 frame counts and 13 x 10 x 4 frame codes.
constexpr i32 SKEL_MINORS_AT = 2;
constexpr i32 SKEL_FRAMES_AT = SKEL_MINORS_AT + SKELETON_ACTIONS;
constexpr i32 SKEL_CODES_AT = SKEL_FRAMES_AT + SKELETON_ACTIONS * SKELETON_MINORS;
constexpr i32 SKEL_VALUES_END =
    SKEL_CODES_AT + SKELETON_ACTIONS * SKELETON_MINORS * SKELETON_FRAMES;

i32 Skeleton_Value(const SkeletonRec& r, i32 element) {
    if (element == 0) return r.id;
    if (element == 1) return r.actionCount;
    if (element >= SKEL_MINORS_AT && element < SKEL_FRAMES_AT)
        return r.minorCount[element - SKEL_MINORS_AT];
    if (element >= SKEL_FRAMES_AT && element < SKEL_CODES_AT) {
        const i32 k = element - SKEL_FRAMES_AT;
        return r.frameCount[k / SKELETON_MINORS][k % SKELETON_MINORS];
    }
    if (element >= SKEL_CODES_AT && element < SKEL_VALUES_END) {
        const i32 k = element - SKEL_CODES_AT;
        constexpr i32 PER_ACTION = SKELETON_MINORS * SKELETON_FRAMES;
        return r.frameCode[k / PER_ACTION][(k % PER_ACTION) / SKELETON_FRAMES][k % SKELETON_FRAMES];
    }
    return 0;
}

// The element of the frame code of (row, minor) in column n (1-based).
i32 Code_Element(i32 row, i32 minor, i32 n) {
    return 100 + 4 * (minor + 10 * row) + n;
}

const SkeletonRec* Skeleton_Of(i32 skeletonId, i32 fatalCode) {
    i32 slot = -1;
    if (!FindSkeletonIndex(skeletonId, &slot)) System_Error(fatalCode);
    return SkeletonTable[slot];
}

// The skeleton of the weapon held, for rows 3 and 9 of a skeleton table:
// null when the unit holds no weapon.
const SkeletonRec* Weapon_Skeleton(K2Object* weapon, i32 fatalCode) {
    if (!weapon) return nullptr;
    ObjectDef* d = weapon->GetDefinition();
    return Skeleton_Of(d ? d->GetSkeletonId() : 0, fatalCode);
}

}  // namespace

Shape* Unit::Weapon_Row_Shape(i32 row, i32 minor, i32 number) {
    const SkeletonRec* r = Weapon_Skeleton(GetCurrentWeapon(), 326243);
    if (!r) return nullptr;
    return motionTable->GetDirectShape(row, Skeleton_Value(*r, Code_Element(row, minor, number)));
}

i32 Unit::GetMotionFrameCount(i32 row, i32 minor) {
    if (!motionTable) return 0;
    if (!motionTable->IsSkeleton() || !Is_Weapon_Row(row))
        return motionTable->GetFrameCount(row, minor);
    const SkeletonRec* r = Weapon_Skeleton(GetCurrentWeapon(), 5845684);
    return r ? Skeleton_Value(*r, 4 + minor + 10 * row) : 0;
}

i32 Unit::GetMotionMinorCount(i32 row) {
    if (!motionTable) return 0;
    if (!motionTable->IsSkeleton() || !Is_Weapon_Row(row)) return motionTable->GetMinorCount(row);
    const SkeletonRec* r = Weapon_Skeleton(GetCurrentWeapon(), 5845684);
    return r ? Skeleton_Value(*r, 1 + row) : 0;
}

Shape* Unit::GetMotionCut(i32 row, i32 minor) {
    return GetMotionCutStep(row, minor, motionState.motionSet);
}

Shape* Unit::GetMotionCutStep(i32 row, i32 minor, i32 motionSet) {
    if (!motionTable) return nullptr;
    if (!motionTable->IsSkeleton() || !Is_Weapon_Row(row))
        return motionTable->GetShape(row, minor, 1);
    return Weapon_Row_Shape(row, minor, motionSet);
}

Shape* Unit::GetMotionShape(i32 row, i32 minor, i32 frame) {
    if (!motionTable) return nullptr;
    if (!motionTable->IsSkeleton() || !Is_Weapon_Row(row))
        return motionTable->GetShape(row, minor, frame);
    return Weapon_Row_Shape(row, minor, frame);
}

// The attack row's sound comes from the unit's own skeleton record.
void Unit::Play_Attack_Sound(i32 action) {
    if (action != ACTION_ATTACK || !Unit_Place_Hooks.playUnitSound) return;
    i32 slot = -1;
    if (!FindSkeletonIndex(ID(), &slot)) return;
    const i32 element = 220 + motionState.currentMinor * 4 + motionState.motionSet;
    Unit_Place_Hooks.playUnitSound(Skeleton_Value(*SkeletonTable[slot], element) + UNIT_SOUND_BASE,
                                   this);
}

void Unit::Play_Footstep(i32 action, i32 minor) {
    if (action != ACTION_FOOTSTEPS || !Unit_Place_Hooks.playUnitSound) return;
    i32 slot = -1;
    if (!FindSkeletonIndex(ID(), &slot)) return;
    const i32 element = 100 + minor + 4 * (FOOTSTEP_ROW + 10 * action);
    // A minor beyond the record's codes has no footstep of its own.
    if (element >= SKEL_VALUES_END) return;
    Unit_Place_Hooks.playUnitSound(Skeleton_Value(*SkeletonTable[slot], element) + UNIT_SOUND_BASE,
                                   this);
}

// A random minor is drawn for the cut; the current minor stays 1, so the
// action goes on from minor 2, but the queue entry names the cut shown: a
// loaded unit takes its shape from it.
i32 Unit::SetAction(i32 action) {
    if (!motionTable) return 0;
    const i32 n = GetMotionMinorCount(action);
    if (n <= 0) return 0;
    motionState.motionSet = 1;
    const i32 minor = GameRandom() % n + 1;
    Shape* cut = GetMotionCutStep(action, minor, motionState.motionSet);
    if (!cut) return 0;
    motionState.queueCount = 1;
    motionState.queue[0] = {static_cast<u8>(action), 1, static_cast<u8>(minor)};
    motionState.currentMinor = 1;
    Play_Attack_Sound(action);
    return K2ObjChild::SetMotion(cut);
}

i32 Unit::SetMotionCut(i32 action, i32 minor) {
    Shape* cut = GetMotionCut(action, minor);
    if (!cut) return 0;
    motionState.queueCount = 1;
    motionState.queue[0] = {static_cast<u8>(action), 1, static_cast<u8>(minor)};
    motionState.currentMinor = static_cast<u8>(minor);
    Play_Attack_Sound(action);
    return K2ObjChild::SetMotion(cut);
}

i32 Unit::SetMotionEx(i32 action, i32 minor, i32 step, i32 flag) {
    Shape* cut = GetMotionCut(action, minor);
    if (!cut) return 0;
    motionState.queue[0] = {static_cast<u8>(action), static_cast<i8>(step), static_cast<u8>(minor)};
    motionState.queueCount = 1;
    frameStep = static_cast<i16>(static_cast<i8>(step));
    motionState.currentMinor = static_cast<u8>(minor);
    if (flag == PLAY_REVERSED) return SetMotionReverse(cut);
    const i32 r = K2ObjChild::SetMotion(cut);
    if (step < 0) PlayBackward();
    return r;
}

i32 Unit::PushMotion(i32 action, i32 minor, i32 step) {
    if (!GetMotionCut(action, minor) || motionState.queueCount >= MOTION_QUEUE_SIZE) return 0;
    motionState.queue[motionState.queueCount++] = {static_cast<u8>(action), static_cast<i8>(step),
                                                   static_cast<u8>(minor)};
    return 1;
}

i32 Unit::PopMotion() {
    if (!motionTable) return 0;
    UnitMotionState& m = motionState;
    if (m.queueCount <= 1) return 1;
    --m.queueCount;
    m.queue[0] = m.queue[1];
    m.queue[1] = m.queue[2];
    frameStep = m.queue[0].step;
    return 1;
}

i32 Unit::HasMotionCut(i32 action, i32 minor) {
    return GetMotionCut(action, minor) ? 1 : 0;
}

i32 Unit::IsMotionQueued(i32 action) {
    if (!motionTable) return 0;
    for (i32 i = 0; i < motionState.queueCount && i < MOTION_QUEUE_SIZE; ++i)
        if (motionState.queue[i].action == action) return 1;
    return 0;
}

i32 Unit::GetSubKind() {
    return motionTable ? motionState.queue[0].action : 0;
}

i32 Unit::UpdateMotionState() {
    const i32 row = GetSubKind();
    if (GetLayer() == 1) {
        if (row != ACTION_MOVE && row != ACTION_STOP) SetAction(ACTION_MOVE);
    } else if (IsRiding()) {
        SetAction(ACTION_RIDE);
    } else if (row == ACTION_MOVE) {
        if (SetAction(ACTION_STOP))
            PushMotion(ACTION_STAND, 1, 1);
        else
            SetAction(ACTION_STAND);
    } else if (row != ACTION_STOP) {
        SetAction(ACTION_STAND);
    }
    return 1;
}
