/*
 * Holds the single hook table; its pointers start out null.
 */
#include "control/panel/panel_cmd_hooks.h"

PanelCmdHooks Panel_Cmd_Hooks;
