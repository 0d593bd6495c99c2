/*
 * Builds hook records, either with defaults or from given values. The due tick stays 0 unless the
 * mask includes kind 1.
 */
#include "ai/gmai/gm_ai.h"

#include "core/shell/shell_globals.h"

GmAI::GmAI()
    : kindMask(0),
      priority(GM_AI_PRIORITY),
      condition(nullptr),
      run(nullptr),
      enabled(0),
      firesLeft(0),
      period(2),
      nextDue(0),
      parameter1(0),
      parameter2(0),
      comparisonKind(GM_AI_NONZERO),
      comparisonValue(0) {}

GmAI::GmAI(u32 kindMask, u8 priority, AITrueFn condition, AIRunFn run, i32 period,
           u8 comparisonKind, i32 comparisonValue, i16 firesLeft, i32 enabled, i32 parameter1,
           i32 parameter2)
    : kindMask(kindMask),
      priority(priority),
      condition(condition),
      run(run),
      enabled(enabled),
      firesLeft(firesLeft),
      period(period),
      nextDue(0),
      parameter1(parameter1),
      parameter2(parameter2),
      comparisonKind(comparisonKind),
      comparisonValue(comparisonValue) {
    // Only provisional: AddHook counts again from the moment of registration. At tick 100 a period
    // of 2 gives 160.
    if (kindMask & 1u) nextDue = GameTick + GmAI_Period_Ticks(period);
}
