/*
 * Defines the hook set and its name table, both generated from one macro list.
 */
#include "core/shell/shell_hooks.h"

ShellHooks Shell_Hooks;

const ShellHookEntry Shell_Hook_Table[] = {
#define TORV_SHELL_HOOK_ENTRY(name) {#name, &ShellHooks::name},
    TORV_SHELL_HOOKS(TORV_SHELL_HOOK_ENTRY)
#undef TORV_SHELL_HOOK_ENTRY
};
const int Shell_Hook_Count = sizeof Shell_Hook_Table / sizeof Shell_Hook_Table[0];
