/*
 * Owns the staging records and sets them void from a static object's constructor, after their zero
 * initialisation.
 */
#include "control/select/pending_cmd_lists.h"

#include <cstring>

u8 PendingCmdLists[PENDING_CMD_LISTS][CMD_LIST_ROOM];

namespace {

struct Start_Void {
    Start_Void() {
        for (u8* record : PendingCmdLists) CmdList_SetVoid(record);
    }
} Pending_At_Start;

}  // namespace

void PendingCmdList_Reset() {
    std::memset(PendingCmdLists, 0, sizeof PendingCmdLists);
}
