// The orders by which units use their particular abilities (decoys,
// self-destruction, removal, summons, the charge, stop, the two-part
// operations, take-off, landing and the boost), their two tasks, and the
// immediate parts of summoning, the charge and the two-part operations.
#pragma once

#include "platform/types.h"

class Unit;

constexpr i32 ORDER_MAKE_DECOY = 3005;
constexpr i32 ORDER_SELF_DESTRUCT = 5012;
constexpr i32 ORDER_DONE = 6001;
constexpr i32 ORDER_REMOVE = 6002;
constexpr i32 ORDER_DONE_B = 6006;
constexpr i32 ORDER_BOOST = 10000;

constexpr i32 JOB_SELF_DESTRUCT = 1712;
constexpr i32 JOB_CHARGE = 1720;

// The charge's running bit (mask 1), the refund of queued production on
// removal (mask 1) and the boost's bit (mask 1).
constexpr u32 CHARGE_BIT = 0x20000000;
constexpr u32 REFUND_QUEUE = 0x40000;
constexpr u32 BOOSTED = 0x100000;

// Summoning's item, the kind it calls, the boost's spell and the weapon a
// large charge arms.
constexpr i32 SUMMON_ITEM = 21137;
constexpr i32 SUMMONED_KIND = 1128;
constexpr i32 BOOST_SPELL = 2202;
constexpr i32 CHARGED_WEAPON = 2306;

// Puts the handlers under their codes and the two tasks' jobs under their
// ids: 0 when one cannot be.
i32 Register_Special_Orders();
// The immediate part of 6008, 6009, 6010, 6020 and 6021: 1 when the code
// is one of them (nothing is left to queue), else 0.
i32 Run_Special_Immediate(Unit* unit, i32 code);
