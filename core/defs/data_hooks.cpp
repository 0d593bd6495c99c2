/*
 * Defines the two hook tables, whose members all start null.
 */
#include "core/defs/data_hooks.h"

DataLoadHooks Data_Load_Hooks;
MotionHooks Motion_Hooks;
