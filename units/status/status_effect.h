// The timed status effects as one table: each row is an effect's bit, the
// job that counts it down, its refusals, its count (or ticks to its
// expiry), the visual effects it shows and the change it makes to the unit.
// One start, one job body and one step test serve every row.
#pragma once

#include "platform/types.h"

struct Task;

// The change an effect makes at its start; its end undoes it.
enum class StatusChange : u8 {
    NONE,
    WEAKNESS,  // statModifier - 5
    STRENGTH,  // statModifier + 5
    SHIELD,    // shieldAbsorbed = 0; nothing to undo
    STUN,      // no commands; the motion refreshed
    GIANT,     // statModifier + 20, drawn larger
    SHRINK,    // statModifier halved, drawn smaller
    SLOW,      // speed x 0.2
    HASTE,     // speed x 2
    WATCH      // the possessing watch: commands again once its bit is clear
};

// Why a start is refused, besides a running task and a set bit.
enum StatusRefusal : u8 {
    REFUSE_1120 = 0x1,
    REFUSE_1117 = 0x2,
    REFUSE_STRUCTURE = 0x4,
    REFUSE_PROTECTED = 0x8,  // while mask 2 bit 0x20000 is set
    REFUSE_NOT_GROUND = 0x10
};

struct StatusEffect {
    i32 job;
    u32 mask1;  // the effect's bit: in mask 1 or in mask 2
    u32 mask2;
    u8 refusals;
    i32 count;       // the task's count; with expiry, the ticks to the expiry tick
    bool expiry;     // the count is an absolute tick that the job does not count down
    i32 visuals[2];  // visual effect codes shown at the start, 0 for none
    StatusChange change;
    i32 endEvent;  // the panel event of a natural end, 0 for none
};

// Job ids of the effects.
constexpr i32 JOB_STUN = 1702;
constexpr i32 JOB_WEAKNESS = 1706;
constexpr i32 JOB_SILENCE = 1708;
constexpr i32 JOB_MANA_BURN = 1709;
constexpr i32 JOB_ROOT = 1710;
constexpr i32 JOB_TIMED_BIT_4 = 1713;
constexpr i32 JOB_GROUND_ROOT = 1714;
constexpr i32 JOB_DAMAGE_HEALS = 1716;
constexpr i32 JOB_REFLECTION = 1717;
constexpr i32 JOB_STUN_EXPIRY = 1719;
constexpr i32 JOB_DAMAGE_SHIELD = 1721;
constexpr i32 JOB_STRENGTH = 1722;
constexpr i32 JOB_GIANT = 1723;
constexpr i32 JOB_SHRINK = 1727;
constexpr i32 JOB_SLOW = 1728;
constexpr i32 JOB_ABSORPTION = 1729;
constexpr i32 JOB_HASTE = 1731;
constexpr i32 JOB_POSSESSING_WATCH = 9017;
constexpr i32 JOB_PROTECTION = 9023;

// The first step comes this many ticks after the start, then one every period.
constexpr u32 STATUS_FIRST_DELAY = 2;
constexpr u32 STATUS_PERIOD = 30;

// Counts a task's count down by one. A count from a damaged save may stand
// at the bottom of the range: it wraps instead of overflowing.
void Count_Down(i32* count);

// The row of a job id; null for a job that is not a status effect.
const StatusEffect* Find_Status_Effect(i32 job);

// Puts every effect's job under its id: 0 when one cannot be registered.
i32 Register_Status_Jobs();
// The haste task's job (one run every 30 ticks).
i32 HasteJob(Task* task);
