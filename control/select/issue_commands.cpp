/*
 * Turns the orders of the selected units into command lists and hands them to the queue.
 * FilterUserCmdAndIssue() sorts the pending commands into one group per code, and
 * IssueCommandGroups() filters and packs each group; IssuePlayerCommand() does the same for a
 * single batch. A network game queues lists only after the network step accepts them. Scratch, the
 * groups and the packed lists are shared static buffers, so these calls must not overlap.
 */
#include "control/select/issue_commands.h"

#include <cstring>

#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "control/select/pending_cmd_lists.h"
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/cmd_refs.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "engine/input/keyboard_api.h"
#include "engine/memory/heap.h"

namespace {

constexpr i32 FILTER_CALLER = 37363;
constexpr i32 MOVE_CATEGORY = 3;
constexpr i32 UNCONTROLLED_STATUS = 0x8000;  // effect mask 2
constexpr i32 FLICKER_EFFECT = 91;
constexpr i32 TEXTURE_EFFECT = 81;
// Codes a unit takes even from a player who may not command it.
constexpr i32 EXEMPT_CODES[] = {5011, 5018, 6001, 6006, 6017};

// Takes the filtered commands of one batch at a time; each is packed into a list before the next
// overwrites it.
Cmd Scratch[ISSUE_LIST_SLOTS];
// The one list of a single command; the batches use the pending lists.
u8 SingleList[CMD_LIST_ROOM];
// Filled by code: row g holds the commands of the g-th code met, and GroupCounts[g] says how many
// are valid.
Cmd Groups[ISSUE_MAX_CODES][ISSUE_MAX_UNITS];
i32 GroupCounts[ISSUE_MAX_CODES];

// Falls back to 0 while the game info or its local machine is missing.
i32 Local_Machine() {
    GameInfoManager* info = GetGameInfoManager();
    return info && info->localMachine ? info->localMachine->Number() : 0;
}

bool Local_Team_Computer() {
    GameInfoManager* info = GetGameInfoManager();
    return info && info->localTeam && info->localTeam->IsComputer();
}

// The defeated and free-heap checks every issue starts with.
bool May_Issue() {
    if (Local_Team_Defeated()) return false;
    // Handles less used blocks are the free ones; below the minimum nothing is issued, and the
    // player is told if the message hook is filled.
    if (Mem_Get_Handle_Count() - Mem_Get_Used_Blocks() < ISSUE_MIN_FREE_BLOCKS) {
        if (Unit_Control_Hooks.showMessageById) Unit_Control_Hooks.showMessageById(MSG_HEAP_LOW);
        return false;
    }
    return true;
}

// In a network game the local player issues only for a machine it may
// command, unless the computer leads the local team.
bool Issuer_Refused(i32 machine) {
    return Is_Network_Game() && !CanUsePlayerControl(machine) && !Local_Team_Computer();
}

bool Passes_Control(K2Object* unit) {
    // A unit with this status needs only to be selected; the usual check on its team is skipped.
    if (unit->TestEffect(0, UNCONTROLLED_STATUS)) return unit->IsSelected() != 0;
    return unit->IsSelected() && CanUsePlayerControl(unit->GetTeam());
}

bool Exempt(i32 code) {
    for (i32 c : EXEMPT_CODES)
        if (c == code) return true;
    return false;
}

// Each list is queued under the issuer written in the list itself, not under the local machine.
void Queue_Lists(u8 (*lists)[CMD_LIST_ROOM], i32 n) {
    for (i32 i = 0; i < n; ++i) Queue_Net_Command(CmdList_Issuer(lists[i]), lists[i]);
}

void Acknowledge(K2Object* unit) {
    if (!Passes_Control(unit)) return;
    // An empty hook, or a panel that shows no kind, gives sound 0, which plays nothing.
    const i32 sound = Unit_Control_Hooks.panelShowsKind && Unit_Control_Hooks.panelShowsKind() &&
                              Unit_Control_Hooks.orderSound
                          ? Unit_Control_Hooks.orderSound(unit)
                          : 0;
    if (sound && Unit_Control_Hooks.playSound) Unit_Control_Hooks.playSound(sound);
}

void Mark_Target(i32 index) {
    // The index comes from a command parameter, so it may lie outside the table or name an empty
    // slot; then nothing is marked.
    if (index < 0 || index >= _gMaxInstances || !InstTbl || !InstTbl[index]) return;
    K2Object* target = InstTbl[index];
    // 1 outside network games only, and passed on to whichever effect is started.
    const i32 registered = Is_Network_Game() ? 0 : 1;
    if (target->IsStructure()) {
        if (Unit_Control_Hooks.startFlicker)
            Unit_Control_Hooks.startFlicker(target, FLICKER_EFFECT, registered);
    } else if (!target->HasTextureShape() && Unit_Control_Hooks.startTextureAnim) {
        Unit_Control_Hooks.startTextureAnim(target, TEXTURE_EFFECT, registered);
    }
}

}  // namespace

// Copies the commands worth sending to out, in order, and returns their number; out needs room for
// n. Besides invalid ones it drops a move that repeats the unit's present order, so repeated
// clicks on one spot add no traffic.
i32 FilterValidCommands(const Cmd* cmds, i32 n, Cmd* out, i32* outCount) {
    i32 kept = 0;
    for (i32 i = 0; i < n; ++i) {
        const Cmd& c = cmds[i];
        if (!ValidCommand(&c, FILTER_CALLER)) continue;
        if (Cmd_Category(c.code) == MOVE_CATEGORY) {
            Cmd current{};
            Index2Ptr(c.unit)->GetOrder(&current);
            // Code and all three coordinates must match: a move to (100,200,0) is dropped while
            // the unit has that same order, but one to (101,200,0) passes.
            if (current.code == c.code && current.x == c.x && current.y == c.y && current.z == c.z)
                continue;
        }
        out[kept++] = c;
    }
    *outCount = kept;
    return kept;
}

// Packs each batch that keeps a command into the next pending record, from
// the first on. A caller with more batches than records issues the first
// records' worth: the rest would write past the array.
static_assert(ISSUE_MAX_CODES <= PENDING_CMD_LISTS);

i32 IssueCommandGroups(Cmd (*groups)[ISSUE_MAX_UNITS], const i32* counts, i32 groupCount) {
    if (!May_Issue()) return 0;
    // The scratch keeps the commands of the last issue, so it is cleared before use.
    for (Cmd& c : Scratch) ClearCmd(&c);
    const i32 machine = Local_Machine();
    i32 lists = 0;
    for (i32 g = 0; g < groupCount && lists < PENDING_CMD_LISTS; ++g) {
        groups[g][0].team = static_cast<u8>(machine);
        // A refusal leaves at once; nothing has been queued yet, so no part of the order goes out.
        if (Issuer_Refused(machine)) return 0;
        i32 kept = 0;
        FilterValidCommands(groups[g], counts[g], Scratch, &kept);
        // A batch that keeps nothing takes no record: batches keeping 2, 0 and 3 commands fill
        // records 0 and 1, and lists ends at 2.
        if (kept > 0) Cmd2CmdList(Scratch, PendingCmdLists[lists++], kept);
    }
    if (lists == 0) return 0;
    if (!Is_Network_Game()) {
        Queue_Lists(PendingCmdLists, lists);
        return 1;
    }
    const i32 issuer = CmdList_Issuer(PendingCmdLists[0]);
    const i32 allowed = CanUsePlayerControl(issuer);
    if (!allowed)
        Report_System_Error(3765615, "userMachine = %d, machineID = %d, CanUsePlayerControl = %d\n",
                            machine, issuer, allowed);
    // The lists go out as one block, starting at the first record, and are queued here only if
    // that succeeds. The result is 1 either way.
    if (NetMakeCommandData(&PendingCmdLists[0][0], lists)) Queue_Lists(PendingCmdLists, lists);
    return 1;
}

// Returns 0 when the batch is refused or nothing in it survives the filter. A result of 1 does not
// prove that it was queued, since the network step may still decline it.
i32 IssuePlayerCommand(Cmd* cmds, i32 n) {
    if (n <= 0 || !May_Issue()) return 0;
    const i32 machine = Local_Machine();
    cmds[0].team = static_cast<u8>(machine);
    if (Issuer_Refused(machine)) return 0;
    i32 kept = 0;
    if (!FilterValidCommands(cmds, n, Scratch, &kept)) return 0;
    CmdList_SetVoid(SingleList);
    Cmd2CmdList(Scratch, SingleList, kept);
    // Views the single list as an array of one, the form Queue_Lists() takes.
    u8(*single)[CMD_LIST_ROOM] = &SingleList;
    if (!Is_Network_Game()) {
        Queue_Lists(single, 1);
    } else if (CanUsePlayerControl(machine) && NetMakeCommandData(SingleList, 1)) {
        Queue_Lists(single, 1);
    }
    return 1;
}

void FilterUserCmdAndIssue() {
    // The counts are static and still hold the last call's values; the group rows need no
    // clearing, since only counted entries are read.
    std::memset(GroupCounts, 0, sizeof GroupCounts);
    i32 codes[ISSUE_MAX_CODES] = {};
    i32 groupCount = 0;
    const bool shift = (Keyboard_Get_Modifiers() & (MOD_RIGHT_SHIFT | MOD_LEFT_SHIFT)) != 0;
    i32 target = -1;
    for (i32 i = 0; i < MAX_SELECTED; ++i) {
        K2Object* unit = Unit_Control.selected[i];
        if (!unit || !unit->IsUnit()) continue;
        // A reference: delivery mode and tick are written into the pending command itself before
        // it is copied to its group.
        Cmd& c = Unit_Control.pending[i];
        // An exempt code passes even for a unit the player may not command.
        if (!Passes_Control(unit) && !Exempt(c.code)) continue;
        if (c.code == 0) continue;
        // Shift on either side adds the order behind the present ones; without it the order
        // replaces them.
        c.delivery = shift ? CMD_APPEND : CMD_REPLACE;
        // The first targeted command decides which object is marked; later ones do not change it.
        if (target == -1 && IsTargetCommand(c.code)) target = c.param1;
        c.executeTick = Net_Get_Execute_Frame();
        i32 g = 0;
        while (g < groupCount && codes[g] != c.code) ++g;
        // Codes A, B, A give two groups, A with two commands and B with one, in the order first
        // met.
        if (g == groupCount) {
            if (groupCount == ISSUE_MAX_CODES)
                Report_System_Error(129679, "TOO MANY COMMAND COUNT in FilterUserCmdAndIssue\n");
            codes[groupCount++] = c.code;
        }
        // Tested before the write, so a full row ends in an error and not in the next row.
        if (GroupCounts[g] == ISSUE_MAX_UNITS)
            Report_System_Error(129680, "TOO MANY UNIT COUNT in FilterUserCmdAndIssue\n");
        Groups[g][GroupCounts[g]++] = c;
    }
    IssueCommandGroups(Groups, GroupCounts, groupCount);

    // Only the first selected unit answers, so a large group gives one sound.
    const i32 first = GetFirstSelectedUnitId();
    if (first != -1) {
        if (first < 0 || first >= _gMaxInstances)
            Report_System_Error(2053568, "First selected unit [%d] outside the instance table",
                                first);
        K2Object* unit = InstTbl[first];
        if (!unit) Report_System_Error(2053569, "First selected unit [%d] missing", first);
        Acknowledge(unit);
    }
    // Marked once for the whole selection, after the issue; -1 means no command had a target.
    if (target != -1) Mark_Target(target);
}
