// Questions the unit passes on to the objects it owns; a unit without the
// object answers as the interface says of none.
#include "units/unit/unit.h"

i32 Unit::GetWeaponCount() {
    // No weapon set answers -1, not 0, so a test for zero does not catch that case.
    return attacker ? attacker->GetCount() : -1;
}

K2Object* Unit::GetCurrentWeapon() {
    return attacker ? attacker->GetCurrentWeapon() : nullptr;
}

i32 Unit::GetCurrentWeaponIndex() {
    // 0 means either slot 0 or no weapon set; GetWeaponCount tells the two apart.
    return attacker ? attacker->GetCurrentSlot() : 0;
}

void Unit::ResetWeaponIndex() {
    if (attacker) attacker->ResetCurrent();
}

i32 Unit::GetWeaponIdAt(i32 i) {
    return attacker ? attacker->GetWeaponId(i) : 0;
}

i32 Unit::SelectWeaponById(i32 weaponId) {
    return attacker ? attacker->SelectById(weaponId) : 0;
}

i32 Unit::FindWeaponSlotById(i32 weaponId) {
    return attacker ? attacker->FindSlotById(weaponId) : -1;
}

K2Object* Unit::FindWeaponById(i32 weaponId) {
    return attacker ? attacker->FindWeaponById(weaponId) : nullptr;
}

K2Object* Unit::GetWeaponById(i32 i) {
    return attacker ? attacker->GetWeapon(i) : nullptr;
}

i32 Unit::GetMaxRanges(i32* ground, i32* air) {
    // The weapon set fills in both values itself; without one they are zeroed below, so
    // GetStrengthValues can multiply them either way.
    if (attacker) return attacker->GetMaxRanges(ground, air);
    *ground = 0;
    *air = 0;
    return 0;
}

// Each value is a greatest range times the present hit points: a range of 6 with 50 hp gives 300.
// The answer is 1 even for an unarmed unit, whose values are both 0.
i32 Unit::GetStrengthValues(i32* a, i32* b) {
    GetMaxRanges(a, b);
    *a *= hp;
    *b *= hp;
    return 1;
}

i32 Unit::ProducerCountQueued(i32 kind) {
    return producer ? producer->CountQueued(kind) : 0;
}

i32 Unit::ProducerCancel(i32 kind) {
    return producer ? producer->CancelProduce(kind) : 0;
}

i32 Unit::ProducerRemainingTime() {
    return producer ? producer->RemainingTime() : 0;
}

i32 Unit::ProducerQueuedCost(i32* a, i32* b, i32* c) {
    return producer ? producer->QueuedCost(a, b, c) : 0;
}

i32 Unit::ProducerMake(i32 kind) {
    return producer ? producer->Make(kind) : 0;
}

i32 Unit::MutateRemaining() {
    WorkOrder* m = workOrders[WORK_MUTATE];
    return m ? m->Remaining() : 0;
}

i32 Unit::ResearchRemaining() {
    WorkOrder* r = workOrders[WORK_RESEARCH];
    return r ? r->Remaining() : 0;
}

i32 Unit::MutateTargetId() {
    WorkOrder* m = workOrders[WORK_MUTATE];
    // The target is told in state 2 only. The cast keeps the low 16 bits without a sign, so -1
    // would come out as 65535.
    return m && m->GetState() == 2 ? static_cast<u16>(m->TargetId()) : 0;
}

K2Object* Unit::GetFirstPassenger() {
    return cargo ? cargo->GetFirstPassenger() : nullptr;
}

void Unit::UnloadPassenger(i32 n) {
    if (cargo) cargo->Unload(n);
}

// The answer serves as a yes or no and as a step count: a mover in a non-zero state with no steps
// left still gives 1.
i32 Unit::IsMoving() {
    if (!mover || mover->GetState() == 0) return 0;
    const i32 left = mover->GetStepsLeft();
    return left ? left : 1;
}

i32 Unit::IsMoverBusy() {
    return mover ? mover->GetMovingBlock() : 0;
}

i32 Unit::IsMoverActive() {
    if (!mover) return 0;
    const i32 state = mover->GetState();
    // Stricter than IsMoving: a mover in state 6 counts as moving there but not as active here.
    return state != 0 && state != 6;
}

i32 Unit::GetMoverTargetNoBlock() {
    return mover ? mover->GetTargetNoBlock() : 0;
}

i32 Unit::IsAttacking() {
    // The weapon mode is asked last, once the weapon set is known to exist. Unit_Set_Next_Cut
    // levels the unit out on this answer instead of giving it an idle motion.
    return attacker && lifeState != 1 && orderPhase != 0 && attacker->GetCurrentWeaponMode() != 0;
}
