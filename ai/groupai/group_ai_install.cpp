#include "ai/groupai/group_ai_install.h"

#include "ai/groupai/group_ai.h"
#include "control/select/pending_cmd_lists.h"
#include "core/shell/shell_hooks.h"

void Install_GroupAI() {
    Shell_Hooks.GroupAI_Reset = [](i32) { return GroupAI_Reset(); };
    Shell_Hooks.GroupAI_Free = [](i32) { return GroupAI_Free(); };
    Shell_Hooks.PendingCmdList_Reset = [](i32) {
        PendingCmdList_Reset();
        return 1;
    };
}
