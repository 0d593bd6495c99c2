// Hiding: the start, the task and its step. The step fades the unit by 10
// every 2 ticks while it changes and looks again every 10 while it is
// steady; a unit hidden by its own ability pays 1 MP a steady step.
#include <algorithm>

#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit.h"
#include "world/registry/destealth_units.h"

namespace {

constexpr i32 CLOAK_REF = 42;
constexpr u32 CLOAK_REF_SITE = 99995150;
constexpr u32 CLOAK_RELEASE_SITE = 99995151;
constexpr i32 CLOAK_PANEL_EVENT = 6;  // the shown unit's information is redrawn
constexpr u32 CLOAK_FIRST_DELAY = 2;
constexpr i32 CLOAK_FADE = 10;
constexpr i32 CLOAK_FADE_DELAY = 2;
constexpr i32 CLOAK_STEADY_DELAY = 10;
constexpr i32 CLOAK_MIN_MP = 20;
// Above this level one more fade of 10 reaches 255: 250 would give 260, held at 255.
constexpr i32 CLOAK_ALMOST_SEEN = 245;
constexpr i32 CLOAK_SEEN = 255;
constexpr i32 KIND_ALWAYS_HIDDEN = 1021;
constexpr i32 KIND_HIDDEN_UNLESS_SHOWN = 1106;

constexpr i32 Mask(u32 bits) {
    return static_cast<i32>(bits);
}

}  // namespace

// Takes everything or nothing: a refused or failed start returns 0 with the pending bit, effect,
// lock and reference as they were. Any one of the three bits refuses, so a unit that is still
// fading back in, its effect gone but its lock held, cannot get a second task.
i32 Unit::StartCloak(i32 duration, u8 self) {
    if (TestEffectLock(CLOAK_BIT, 0) || TestEffect(Mask(CLOAK_BIT), 0) ||
        TestPendingEffect(Mask(CLOAK_BIT)))
        return 0;
    SetPendingEffect(Mask(CLOAK_BIT));
    const JobEntry* entry = Find_Job_Entry(JOB_CLOAK);
    Task* task = entry && entry->job && MajorScheduler
                     ? AddTask(entry->job, static_cast<K2Object*>(this), nullptr, CLOAK_FIRST_DELAY)
                     : nullptr;
    if (!task) {
        // Left set, the pending bit would refuse every later start.
        ClearPendingEffect(Mask(CLOAK_BIT));
        return 0;
    }
    cloakSelf = self;
    task->word0 = duration;
    SetEffect(Mask(CLOAK_BIT), 0);
    SetEffectLock(CLOAK_BIT, 0);
    // Keeps the unit for its task; CloakJob gives it back at each of its ends.
    AddRef(CLOAK_REF, CLOAK_REF_SITE);
    Panel_Event_If_Selected(this, CLOAK_PANEL_EVENT);
    return 1;
}

// A loaded task whose argument is no unit has nothing to hide.
i32 Unit::CloakJob(Task* task) {
    Unit* u = dynamic_cast<Unit*>(static_cast<K2Object*>(task->firstArg));
    if (!u) return 0;
    if (u->GetLifeState() != LIFE_DEAD) {
        const i32 delay = u->CloakStep(task->word0);
        // The delay also counts off the duration, so fades use it up too. A steady unit started
        // with 25 goes 15, 5, 0; the floor at 0 matters because CloakStep tests for exactly 0.
        if (delay != 0) {
            task->due += static_cast<u32>(delay);
            task->word0 = std::max(0, task->word0 - delay);
            return 1;
        }
        u->ClearPendingEffect(Mask(CLOAK_BIT));
    }
    u->ClearEffectLock(CLOAK_BIT, 0);
    // Comes last because this may be the unit's final reference.
    u->Release(CLOAK_REF, CLOAK_RELEASE_SITE);
    return 0;
}

// The sum is clamped as an int before it is narrowed: 250 + 10 gives 255, where a u8 would wrap to
// 4.
void Unit::Fade_Cloak(i32 delta) {
    cloakLevel = static_cast<u8>(std::clamp(cloakLevel + delta, 0, CLOAK_SEEN));
}

i32 Unit::Fade_In_Or_Wait() {
    if (cloakLevel >= CLOAK_SEEN) return CLOAK_STEADY_DELAY;
    Fade_Cloak(CLOAK_FADE);
    return CLOAK_FADE_DELAY;
}

i32 Unit::Fade_Out_Or_Wait() {
    if (cloakLevel == 0) return CLOAK_STEADY_DELAY;
    Fade_Cloak(-CLOAK_FADE);
    return CLOAK_FADE_DELAY;
}

// Returns the ticks until the next run, or 0 to end the task. Level 0 is fully hidden and 255
// fully seen.
i32 Unit::CloakStep(i32 count) {
    const i32 kind = ID();
    // These kinds ignore the duration, the MP and the hidden bit, and neither helper returns 0, so
    // their task lasts until the unit dies.
    if (kind == KIND_ALWAYS_HIDDEN || kind == KIND_HIDDEN_UNLESS_SHOWN) {
        const bool shown = DeStealth_IsRevealed(this) ||
                           (kind == KIND_HIDDEN_UNLESS_SHOWN && TestEffect(Mask(CLOAK_SHOWN), 0));
        return shown ? Fade_In_Or_Wait() : Fade_Out_Or_Wait();
    }
    // Dropping the bit, here or by an order, does not end the task: it goes on until the unit has
    // faded back to 255.
    if (!TestEffect(Mask(CLOAK_BIT), 0)) {
        if (cloakLevel >= CLOAK_SEEN) return 0;
        Fade_Cloak(CLOAK_FADE);
        return CLOAK_FADE_DELAY;
    }
    const bool held = TestEffect(0, Mask(CLOAK_HELD));
    // A held unit outlasts its duration: the count rests at 0 and the hiding ends on the first run
    // after the hold is gone.
    if (count == 0 && !held) {
        ClearEffect(Mask(CLOAK_BIT), 0);
        Panel_Event_If_Selected(this, CLOAK_PANEL_EVENT);
        return CLOAK_FADE_DELAY;
    }
    // The bit stays set during this fade, so a unit that regains 20 MP before the end fades out
    // again.
    if (cloakSelf == 1 && mp < CLOAK_MIN_MP && !held) {
        // Read before the fade: from 250 the hiding ends in this run, from 245 the level reaches
        // 255 now and the hiding ends in the next.
        const bool almostSeen = cloakLevel > CLOAK_ALMOST_SEEN;
        Fade_Cloak(CLOAK_FADE);
        if (!almostSeen) return CLOAK_FADE_DELAY;
        cloakLevel = CLOAK_SEEN;
        ClearEffect(Mask(CLOAK_BIT), 0);
        Panel_Event_If_Selected(this, CLOAK_PANEL_EVENT);
        return 0;
    }
    // A revealed unit keeps its bit, so it fades out again once nothing reveals it.
    const bool revealed = DeStealth_IsRevealed(this) != 0;
    if (!revealed && cloakLevel > 0) return Fade_Out_Or_Wait();
    if (revealed && cloakLevel < CLOAK_SEEN) return Fade_In_Or_Wait();
    // Reached at a steady level, so fading costs nothing, while a revealed unit resting at 255
    // still pays.
    if (cloakSelf == 1 && !held) ChangeMP(-1, 1);
    return CLOAK_STEADY_DELAY;
}
