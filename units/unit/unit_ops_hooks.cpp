/*
 * Defines the one hook table its callers share; its pointers start out null.
 */
#include "units/unit/unit_ops_hooks.h"

UnitOpsHooks Unit_Ops_Hooks;
