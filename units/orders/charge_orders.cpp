// The charge (6009, 6010): thirty steps of 30 ticks turn the unit's
// collected count into ki for its team; a count of 500 or more also arms
// the charged weapon. Ending it early clears the running bit, and the next
// step ends the task without paying.
#include "core/sched/scheduler.h"
#include "units/build/build_hooks.h"
#include "units/orders/special_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/weapon.h"

namespace {

// AddRef in StartCharge and both releases in ChargeTask must use this same number, so that the
// task gives back the reference it was started with.
constexpr i32 CHARGE_REF = 22;
constexpr u32 CHARGE_SITE = 99995220;
constexpr u32 CHARGE_DEAD_SITE = 99995221;
constexpr u32 CHARGE_END_SITE = 99995222;
constexpr u32 CHARGE_FIRST_DELAY = 2;
constexpr u32 CHARGE_PERIOD = 30;
// Steps 0 to 29 only show progress and step 30 pays, so payment comes 30 * 30 = 900 ticks after
// the first step.
constexpr i32 CHARGE_STEPS = 30;
constexpr float CHARGE_STEP_SHARE = 0.033333335f;
constexpr i32 ARMING_COUNT = 500;
constexpr i32 ARMED_MODE = 3;
constexpr i32 SOUND_CHARGE_START = 458;
constexpr i32 PANEL_CHARGE_STEP = 28;
constexpr i32 PANEL_CHARGE_DONE = 29;

constexpr i32 Charge_Bit() {
    return static_cast<i32>(CHARGE_BIT);
}

}  // namespace

// The order ends at once, even if the charge is refused; the charge itself runs on as a task.
i32 Unit::CmdCharge() {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(SOUND_CHARGE_START, this);
    StartCharge();
    orderPhase = 0;
    EndOrder();
    return 1;
}

// The effect bit says the charge is running, the lock that its task still exists. Testing both
// keeps a new charge from starting between an early end and the old task's last step.
i32 Unit::StartCharge() {
    if (panelCounter == 0 || TestEffectLock(CHARGE_BIT, 0) || TestEffect(Charge_Bit(), 0)) return 0;
    // Added before the bit, lock and reference are set, so a failure here leaves nothing to undo.
    // The cast matches the base type ChargeTask reads the argument back through.
    Task* t = AddTask(&Unit::ChargeTask, static_cast<K2Object*>(this), nullptr, CHARGE_FIRST_DELAY);
    if (!t) return 0;
    // Holds the step number, which ChargeTask counts up.
    t->word0 = 0;
    SetEffect(Charge_Bit(), 0);
    SetEffectLock(CHARGE_BIT, 0);
    AddRef(CHARGE_REF, CHARGE_SITE);
    return 1;
}

i32 Unit::ChargeTask(Task* task) {
    Unit* u = Task_Arg_As<Unit, K2Object>(task);
    if (!u) return 0;
    if (u->lifeState == 1) {
        // A unit that died is not paid; only the lock and the task's reference are given back.
        u->ClearEffectLock(CHARGE_BIT, 0);
        u->Release(CHARGE_REF, CHARGE_DEAD_SITE);
        return 0;
    }
    if (u->ChargeStep(task->word0)) {
        ++task->word0;
        task->due += CHARGE_PERIOD;
        return 1;
    }
    // The lock is cleared first, because the unit may not outlast the release of its reference.
    u->ClearEffectLock(CHARGE_BIT, 0);
    u->Release(CHARGE_REF, CHARGE_END_SITE);
    return 0;
}

i32 Unit::ChargeStep(i32 step) {
    // Ended early: the progress is reset but panelCounter is kept, so the count is still there for
    // another charge.
    if (!TestEffect(Charge_Bit(), 0)) {
        chargeProgress = 0.0f;
        return 0;
    }
    // A loaded step beyond the last pays as the last.
    if (step >= CHARGE_STEPS) {
        ClearEffect(Charge_Bit(), 0);
        const i32 count = panelCounter;
        if (Build_Hooks.addResources) Build_Hooks.addResources(team, count, 0, 0);
        // A count of 499 is only paid out, 500 also arms the weapon. A unit without that weapon
        // skips this step.
        if (count >= ARMING_COUNT)
            if (auto* w = dynamic_cast<Weapon*>(FindWeaponById(CHARGED_WEAPON)))
                w->SetState(ARMED_MODE);
        // Cleared after payment so the same count is not paid twice; StartCharge refuses until it
        // is above or below 0 again.
        panelCounter = 0;
        chargeProgress = 0.0f;
        if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_CHARGE_DONE);
        return 0;
    }
    // Step 15 shows about 0.5 and step 29 about 0.97; the paying step resets it to 0.
    chargeProgress = static_cast<float>(step) * CHARGE_STEP_SHARE;
    if (markerShown && Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(PANEL_CHARGE_STEP);
    return 1;
}

// Leaves the lock and the reference to ChargeTask, which drops them at its next step.
i32 Unit::CmdEndCharge() {
    ClearEffect(Charge_Bit(), 0);
    orderPhase = 0;
    EndOrder();
    return 1;
}
