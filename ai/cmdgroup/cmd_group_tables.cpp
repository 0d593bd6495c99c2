/*
 * Holds the two byte counts per wait slot that CmdGroup::Rendezvous compares, and polls the groups
 * of computer teams. A reset clears the counts together with the buffer that FormationMove fills.
 * Both tables are saved as raw bytes, so their size and order belong to the saved-game format.
 */
#include "ai/cmdgroup/cmd_group_tables.h"

#include <cstring>

#include "ai/cmdgroup/cmd_group.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "core/object/cmd.h"
#include "core/save/save_load_manager.h"

u8 CmdGroup_WaitMembers[CMD_GROUP_WAIT_SLOTS];
u8 CmdGroup_WaitArrivals[CMD_GROUP_WAIT_SLOTS];

i32 CmdGroup_ResetTables() {
    std::memset(CmdGroup_WaitMembers, 0, sizeof CmdGroup_WaitMembers);
    std::memset(CmdGroup_WaitArrivals, 0, sizeof CmdGroup_WaitArrivals);
    for (Cmd& c : CmdGroup_OrderBuffer) c = Cmd{};
    return 1;
}

i32 CmdGroup_SLTables(SaveLoadManager* s) {
    return s->SLBytes(CmdGroup_WaitArrivals, sizeof CmdGroup_WaitArrivals) &&
           s->SLBytes(CmdGroup_WaitMembers, sizeof CmdGroup_WaitMembers);
}

void CmdGroup_PollAll() {
    for (i32 t = 0; t < MAX_TEAMS; ++t) {
        TeamRecord* team = Team_At(t);
        if (!team || !team->isComputer || team->tribe == TEAM_KIND_NEUTRAL) continue;
        for (Base* base : team->bases) {
            if (!base) continue;
            // A poll may end its group: the next one is taken first.
            for (UnitContainer *c = base->firstChild, *next = nullptr; c; c = next) {
                // Reading the sibling after Poll could touch a group that has just ended.
                next = c->nextSibling;
                c->Poll();
            }
        }
    }
}
