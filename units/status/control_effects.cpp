// Confusion, charm and the mind link: the unit stops taking its player's
// commands; the first two make it attack on its own, the link holds it.
#include "units/status/control_effects.h"

#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hit.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 CONTROL_PROTECTED = 0x20000;  // mask 2
constexpr i32 CONTROL_IMMUNE = 1120;
constexpr i32 CONTROL_IMMUNE_TOO = 1117;
constexpr u32 CONTROL_FIRST_DELAY = 2;
constexpr i32 CONTROL_REF = 41;
constexpr u32 CONTROL_REF_SITE = 99995144;
constexpr u32 LINK_SOURCE_REF_SITE = 99995145;
constexpr u32 LINK_SOURCE_FREE_SITE = 99995146;
constexpr i32 VISUAL_CONFUSED = 55;
constexpr i32 VISUAL_CHARMED = 42;
constexpr i32 VISUAL_LINKED = 24;
constexpr i32 CHARM_COUNT = 15;
constexpr i32 LINK_COUNT = 15;
// A source of this kind may not link heroes, kind 1078, nor a 1054 that is
// not a changed 1052.
constexpr i32 LINKER_KIND = 1054;
constexpr i32 LINKER_UNLINKABLE = 1078;
constexpr i32 LINKER_COPY_KIND = 1052;
// A source of this kind drains 1 HP into itself about once a second.
constexpr i32 DRAINING_LINKER = 1121;

}  // namespace

// Nonzero means refused. The masks are tested both as locks and as running effects, so an effect
// cannot be started over itself. Kind 1120 is refused whatever the flag says, kind 1117 only when
// immune1117 is set.
i32 Unit::Control_Refused(u32 m1, u32 m2, bool immune1117) {
    const i32 kind = ID();
    if (kind == CONTROL_IMMUNE || (immune1117 && kind == CONTROL_IMMUNE_TOO)) return 1;
    if (TestEffect(0, CONTROL_PROTECTED)) return 1;
    return TestEffectLock(m1, m2) || TestEffect(Effect_Bits(m1), Effect_Bits(m2));
}

// Word 0 of the task holds the count. The unit's reference is taken only after the task exists, so
// a null return leaves nothing to undo; the starts rely on this and call it before they change the
// unit.
Task* Unit::Add_Control_Task(i32 job, i32 count) {
    const JobEntry* entry = Find_Job_Entry(job);
    Task* t = entry && entry->job
                  ? AddTask(entry->job, static_cast<K2Object*>(this), nullptr, CONTROL_FIRST_DELAY)
                  : nullptr;
    if (!t) return nullptr;
    t->word0 = count;
    t->word1 = -1;
    AddRef(CONTROL_REF, CONTROL_REF_SITE);
    return t;
}

// The attack runs first; an order it interrupts resumes after it.
void Unit::Attack_On_Its_Own() {
    K2Object* target = Unit_Death_Hooks.findTargetFor
                           ? Unit_Death_Hooks.findTargetFor(this, GetSightRange())
                           : nullptr;
    if (!target || !CanAttack(ORDER_ATTACK, target, GetCurrentWeaponIndex())) return;
    // Copying the current order keeps its remaining fields; only the code, team and two parameters
    // are replaced.
    Cmd attack = currentOrder;
    attack.code = ORDER_ATTACK;
    attack.team = team;
    attack.param1 = target->InstanceIndex();
    attack.param2 = 0;
    // The interrupted order goes in before the attack, so that the attack is on top. In phase 0
    // there is no order under way to keep.
    if (orderPhase != 0) PushCmd(&currentOrder);
    PushCmd(&attack);
}

// An attack on a unit its own team now counts as a friend stops.
void Unit::End_Of_Control() {
    Select();
    if (currentOrder.code != ORDER_ATTACK && currentOrder.code != ORDER_ATTACK_B) return;
    // The test uses the unit's own team, not controlTeam, so the result does not depend on whether
    // Step_Confusion has reset controlTeam yet. Orders other than the two attacks carry on.
    if (target1.unit && Team_IsAllied(team, target1.unit->GetTeam())) newOrder = 1;
}

i32 Unit::StartConfusion(i32 count) {
    if (Control_Refused(EFFECT_CONFUSED, 0, true)) return 0;
    if (!Add_Control_Task(JOB_CONFUSION, count)) return 0;
    SetEffect(Effect_Bits(EFFECT_CONFUSED), 0);
    Show_Effect_Code(this, VISUAL_CONFUSED);
    Deselect();
    Attack_On_Its_Own();
    // Control_Refused reads this lock besides the effect bit, so a new confusion is turned down
    // for as long as the lock is set, even if the effect is already gone.
    SetEffectLock(EFFECT_CONFUSED, 0);
    Panel_Event_If_Selected(this, CONTROL_PANEL_INFO);
    return 1;
}

i32 Unit::StartCharm(i32 forTeam) {
    if (Control_Refused(EFFECT_CHARMED, 0, true)) return 0;
    if (!Add_Control_Task(JOB_CHARM, CHARM_COUNT)) return 0;
    SetEffect(Effect_Bits(EFFECT_CHARMED), 0);
    Show_Effect_Code(this, VISUAL_CHARMED);
    Deselect();
    // The charming team is kept beside the unit's own, which stays unchanged; Step_Confusion
    // copies team back into controlTeam when the charm ends.
    controlTeam = static_cast<u8>(forTeam);
    newOrder = 1;
    Attack_On_Its_Own();
    SetEffectLock(EFFECT_CHARMED, 0);
    Panel_Event_If_Selected(this, CONTROL_PANEL_INFO);
    return 1;
}

// Serves both confusion and charm: 1 means go on, 0 means the effect is over. With the bit set, a
// count of 3 gives 1 and a count of 0 ends it. If the bit was cleared elsewhere, control still
// ends at once whatever the count, but the clearing and the panel event are skipped.
i32 Unit::Step_Confusion(i32 count, bool charm) {
    const u32 bit = charm ? EFFECT_CHARMED : EFFECT_CONFUSED;
    const bool set = TestEffect(Effect_Bits(bit), 0) != 0;
    if (set && count != 0) return 1;
    End_Of_Control();
    if (charm) controlTeam = team;
    if (set) {
        ClearEffect(Effect_Bits(bit), 0);
        Panel_Event_If_Selected(this, CONTROL_PANEL_INFO);
    }
    return 0;
}

// The source may be null; the linker's kind rules are then skipped and the unit is held without a
// source. Every refusal comes before the first change to the unit.
i32 Unit::StartMindLink(K2Object* source) {
    if (Control_Refused(EFFECT_MIND_LINKED, 0, true)) return 0;
    if (source && source->ID() == LINKER_KIND) {
        if (IsHero() || ID() == LINKER_UNLINKABLE) return 0;
        if (ID() == LINKER_KIND && kindCopy != LINKER_COPY_KIND) return 0;
    }
    if (!Add_Control_Task(JOB_MIND_LINK, LINK_COUNT)) return 0;
    SetEffect(Effect_Bits(EFFECT_MIND_LINKED), 0);
    Deselect();
    Show_Effect_Code(this, VISUAL_LINKED);
    // An attached source holds one reference, taken here and given back when another source
    // replaces it or Step_Mind_Link ends the link. Overwriting the pointer without this release
    // would leak the old one.
    if (attachedObject) attachedObject->Release(0, LINK_SOURCE_FREE_SITE);
    attachedObject = source;
    if (source) source->AddRef(0, LINK_SOURCE_REF_SITE);
    SetEffectLock(EFFECT_MIND_LINKED, 0);
    UpdateMotionState();
    Panel_Event_If_Selected(this, CONTROL_PANEL_INFO);
    return 1;
}

i32 Unit::Step_Mind_Link(i32 count) {
    const bool set = TestEffect(Effect_Bits(EFFECT_MIND_LINKED), 0) != 0;
    // The link ends when its count runs out or its bit was cleared elsewhere; in both cases the
    // source must be released and the unit selected again.
    if (count == 0 || !set) {
        if (K2Object* source = attachedObject) {
            // The pointer is cleared before the release, so nothing that runs during it can reach
            // the source through this unit.
            attachedObject = nullptr;
            source->Release(0, LINK_SOURCE_FREE_SITE);
        }
        Select();
        if (set) {
            ClearEffect(Effect_Bits(EFFECT_MIND_LINKED), 0);
            Panel_Event_If_Selected(this, CONTROL_PANEL_INFO);
        }
        return 0;
    }
    // The window is two ticks wide in every 30, so a step that runs on every second tick meets it
    // exactly once: at 60 on even ticks, at 61 on odd ones. A step on every tick would drain
    // twice.
    const u32 phase = GameTick % 30;
    if (attachedObject && attachedObject->ID() == DRAINING_LINKER && phase <= 1) {
        attachedObject->ChangeHP(1);
        ChangeHP(-1);
    }
    return 1;
}
