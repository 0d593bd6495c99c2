/*
 * Defines the single hook table shared by the whole program.
 */
#include "platform/backend_input.h"

BackendInputHooks Backend_Input_Hooks;
