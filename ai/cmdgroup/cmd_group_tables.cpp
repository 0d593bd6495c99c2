#include "ai/cmdgroup/cmd_group_tables.h"

#include <cstring>

#include "core/save/save_load_manager.h"

u8 CmdGroup_WaitMembers[CMD_GROUP_WAIT_SLOTS];
u8 CmdGroup_WaitArrivals[CMD_GROUP_WAIT_SLOTS];

i32 CmdGroup_ResetTables() {
    std::memset(CmdGroup_WaitMembers, 0, sizeof CmdGroup_WaitMembers);
    std::memset(CmdGroup_WaitArrivals, 0, sizeof CmdGroup_WaitArrivals);
    return 1;
}

i32 CmdGroup_SLTables(SaveLoadManager* s) {
    return s->SLBytes(CmdGroup_WaitArrivals, sizeof CmdGroup_WaitArrivals) &&
           s->SLBytes(CmdGroup_WaitMembers, sizeof CmdGroup_WaitMembers);
}

void CmdGroup_PollAll() {}
