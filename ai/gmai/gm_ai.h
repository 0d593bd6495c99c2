// Game-event hooks: a hook listens to one or more event kinds and, when an
// event of those kinds is posted, tests its condition against a stored value
// and runs its callback. Computer players and mission triggers react to the
// game through them. One global manager keeps the hooks in one list per
// event kind and is saved with the game; callbacks are saved by their ids in
// two fixed tables (ai_tables.h).
#pragma once

#include "platform/types.h"

struct GmEvent;
struct GmAI;

using AITrueFn = i32 (*)(const GmEvent* event, GmAI* hook);
using AIRunFn = void (*)(const GmEvent* event, GmAI* hook);

constexpr i32 GM_EVENT_KINDS = 23;  // kinds 1..23
constexpr i32 GM_AI_LISTS = 24;     // indexed by kind; list 0 is never used
constexpr u8 GM_AI_PRIORITY = 255;
constexpr i32 GM_AI_TICKS_PER_PERIOD = 30;  // a period counts seconds of 30 ticks

// A period in ticks. A saved game may set any period: the ticks wrap, as
// the due tick they are added to does.
inline u32 GmAI_Period_Ticks(i32 period) {
    return static_cast<u32>(period) * static_cast<u32>(GM_AI_TICKS_PER_PERIOD);
}

// How a condition's result is compared with the stored value; any other
// kind runs the hook whatever the condition says.
enum GmAIComparison : u8 {
    GM_AI_LESS = 1,
    GM_AI_LESS_EQUAL = 2,
    GM_AI_EQUAL = 3,
    GM_AI_GREATER_EQUAL = 4,
    GM_AI_GREATER = 5,
    GM_AI_NONZERO = 6  // the value is not consulted
};

struct GmAI {
    // Every field 0 but priority 255, period 2 and comparison 6: the record
    // a saved hook is read into.
    GmAI();
    // A periodic hook (bit 0 of the mask) is first due period seconds on.
    GmAI(u32 kindMask, u8 priority, AITrueFn condition, AIRunFn run, i32 period, u8 comparisonKind,
         i32 comparisonValue, i16 firesLeft, i32 enabled, i32 parameter1, i32 parameter2);

    u32 kindMask;  // bit k-1: listens to kind k
    u8 priority;   // saved, never consulted
    AITrueFn condition;
    AIRunFn run;
    i32 enabled;
    i16 firesLeft;  // -1 unlimited; 0 or below -1: never again; n: n more runs
    i32 period;     // seconds between runs of a periodic hook; 0: every tick event
    u32 nextDue;    // the tick a periodic hook is next due
    i32 parameter1;
    i32 parameter2;
    u8 comparisonKind;
    i32 comparisonValue;
};
