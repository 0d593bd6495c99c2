// The rows of the timed status effects.
#include "units/status/status_effect.h"
#include "units/unit/unit_hooks.h"

namespace {

// Fixed data that Start_Status, Run_Status_Task and Step_Status work from, reached by job id
// through Find_Status_Effect. A count without expiry drops by one per run: weakness, 17, ends on
// its 17th run, 2 + 16 * 30 = 482 ticks after the start. With expiry it is added to the current
// tick: reflection, 600, ends on the run 602 ticks after the start, the first one past its expiry.
// Rows may share a bit, as both roots share 0x40, and then one running refuses the other's start.
constexpr u8 IMMUNE = REFUSE_1120 | REFUSE_1117 | REFUSE_PROTECTED;
// Without REFUSE_1117, so kind 1117 can be rooted, silenced or mana burned, though it refuses
// weakness, stun, shrink and slow.
constexpr u8 HOSTILE = REFUSE_1120 | REFUSE_PROTECTED;
constexpr u8 GROUNDED = HOSTILE | REFUSE_NOT_GROUND;
constexpr i32 PANEL_INFO = 6;

using C = StatusChange;

// The stun's count is the start's argument; the jobs that no start schedules
// (1713, 1716, 1719, 9017) have only what a saved task brings.
constexpr StatusEffect STATUS_EFFECTS[] = {
    {JOB_WEAKNESS, 0x80000, 0, IMMUNE, 17, false, {40, 0}, C::WEAKNESS, PANEL_INFO},
    {JOB_STRENGTH, 0, 0x1, 0, 17, false, {48, 0}, C::STRENGTH, PANEL_INFO},
    {JOB_PROTECTION, 0, 0x20000, 0, 30, false, {72, 0}, C::NONE, PANEL_INFO},
    {JOB_ABSORPTION, 0, 0x40, 0, 20, false, {53, 0}, C::NONE, PANEL_INFO},
    {JOB_MANA_BURN, 0x200000, 0, HOSTILE, 30, false, {0, 0}, C::NONE, PANEL_INFO},
    {JOB_SILENCE, 0x10, 0, HOSTILE, 30, false, {54, 0}, C::NONE, PANEL_INFO},
    {JOB_ROOT, 0x40, 0, HOSTILE, 20, false, {49, 0}, C::NONE, PANEL_INFO},
    {JOB_GROUND_ROOT, 0x40, 0, GROUNDED, 30, false, {24, 44}, C::NONE, PANEL_INFO},
    {JOB_STUN, 0x20, 0, IMMUNE, 0, false, {45, 24}, C::STUN, PANEL_INFO},
    {JOB_GIANT, 0, 0x2, 0, 30, false, {48, 0}, C::GIANT, PANEL_INFO},
    {JOB_SHRINK, 0, 0x10, IMMUNE, 40, false, {40, 0}, C::SHRINK, PANEL_INFO},
    {JOB_SLOW, 0, 0x20, IMMUNE | REFUSE_STRUCTURE, 40, false, {61, 0}, C::SLOW, PANEL_INFO},
    {JOB_REFLECTION, 0x8000000, 0, 0, 600, true, {50, 0}, C::NONE, PANEL_INFO},
    {JOB_DAMAGE_SHIELD, 0x40000000, 0, 0, 900, true, {46, 0}, C::SHIELD, PANEL_INFO},
    {JOB_HASTE, 0x100000, 0, 0, 60, false, {41, 0}, C::HASTE, PANEL_INFO},
    {JOB_TIMED_BIT_4, 0x4, 0, 0, 0, false, {0, 0}, C::NONE, PANEL_INFO},
    {JOB_DAMAGE_HEALS, 0x4000000, 0, 0, 0, true, {0, 0}, C::NONE, PANEL_INFO},
    {JOB_STUN_EXPIRY, 0x20, 0, 0, 0, true, {0, 0}, C::STUN, PANEL_UNIT_CHANGED},
    {JOB_POSSESSING_WATCH, 0, 0x80, 0, 0, false, {0, 0}, C::WATCH, 0},
};

// Evaluated at compile time, so a start whose job has no row fails the build; Row dereferences the
// lookup unchecked.
constexpr bool Has_Row(i32 job) {
    for (const StatusEffect& e : STATUS_EFFECTS)
        if (e.job == job) return true;
    return false;
}

// Every start finds its row.
static_assert(Has_Row(JOB_WEAKNESS) && Has_Row(JOB_STRENGTH) && Has_Row(JOB_PROTECTION) &&
              Has_Row(JOB_ABSORPTION) && Has_Row(JOB_MANA_BURN) && Has_Row(JOB_SILENCE) &&
              Has_Row(JOB_ROOT) && Has_Row(JOB_GROUND_ROOT) && Has_Row(JOB_STUN) &&
              Has_Row(JOB_GIANT) && Has_Row(JOB_SHRINK) && Has_Row(JOB_SLOW) &&
              Has_Row(JOB_REFLECTION) && Has_Row(JOB_DAMAGE_SHIELD) && Has_Row(JOB_HASTE));

}  // namespace

// The result points into the constant table, so Status_Job can keep a reference to its row between
// runs.
const StatusEffect* Find_Status_Effect(i32 job) {
    for (const StatusEffect& e : STATUS_EFFECTS)
        if (e.job == job) return &e;
    return nullptr;
}
