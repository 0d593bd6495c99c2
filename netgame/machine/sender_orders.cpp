/*
 * Checks a machine's command list in two passes around its unpacking. CmdList_SortActors edits the
 * packed bytes first, taking out units the sender may not command; CmdList_SenderMay then judges
 * each unpacked command by its code. A 0 from either makes the caller refuse the whole list and
 * report the sender.
 */
#include "netgame/machine/sender_orders.h"

#include <cstring>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/cmd_refs.h"
#include "core/object/k2object.h"
#include "netgame/machine/machine_hooks.h"
#include "units/orders/item_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/decoy_unit.h"
#include "units/unit/item_shop.h"
#include "units/worker/worker.h"

namespace {

// Unpacking and the existence check come first: every object named here is
// in the table.
K2Object* Named(i32 index) {
    return InstTbl && index >= 0 && index < _gMaxInstances ? Index2Ptr(index) : nullptr;
}

bool Takes_No_Commands(K2Object* o) {
    return dynamic_cast<DecoyUnit*>(o) != nullptr;
}

bool Command_May(i32 sender, const Cmd& c) {
    // The actor stays null for codes without a checked actor list, so orders that need one are
    // refused and the others rest on the target alone.
    K2Object* actor =
        Cmd_HasActorList(c.code) && !IsAlwaysValidCommand(c.code) ? Named(c.unit) : nullptr;
    if (actor && Takes_No_Commands(actor)) return false;
    K2Object* target = Named(c.param1);
    switch (c.code) {
        case ORDER_DELIVER:
            return actor && target && target->GetTeam() == actor->GetTeam();
        case ORDER_WORK_VILLAGE:
            return target && IsVillageKind(target->ID());
        case ORDER_LOAD:
        case ORDER_PICK_UP:
            return target && !target->IsStructure() && Team_MayCommand(sender, target->GetTeam());
        case ORDER_TELEPORT:
            return actor && Holds_Teleport(actor);
        default:
            return true;
    }
}

}  // namespace

i32 CmdList_SortActors(i32 sender, u8* list) {
    const i32 code = CmdList_Code(list);
    const i32 n = CmdList_Count(list);
    // A list that does not unpack is refused whole by the unpacking.
    if (!Cmd_HasActorList(code) || IsAlwaysValidCommand(code) || n > CMD_LIST_MAX_COMMANDS)
        return 1;
    u8* actors = list + CMD_LIST_HEADER_SIZE;
    // The bytes behind the actor indices, measured while the count byte still says n.
    const i32 tail = Cmd_PacketSize(list) - CMD_LIST_HEADER_SIZE - 2 * n;
    i32 kept = 0;
    for (i32 i = 0; i < n; ++i) {
        const u16 index = Peek_U16(actors + 2 * i);
        K2Object* actor = Named(index);
        if (actor && Takes_No_Commands(actor)) return 0;
        // Missing objects and actors that are not units stay in the list, for the checks after
        // unpacking to judge.
        if (actor && actor->IsUnit() && !Team_MayCommand(sender, actor->GetTeam())) continue;
        Poke_U16(actors + 2 * kept++, index);
    }
    if (kept < n) {
        // Closes the gap: with 3 of 5 actors kept, the tail moves from byte 10 to byte 6 of the
        // actor area and the count becomes 3.
        std::memmove(actors + 2 * kept, actors + 2 * n, static_cast<std::size_t>(tail));
        list[CMD_LIST_N] = static_cast<u8>(kept);
    }
    return 1;
}

// One refused command refuses the list. An empty list passes, so one whose actors were all taken
// out is not held against its sender here.
i32 CmdList_SenderMay(i32 sender, const Cmd* cmds, i32 n) {
    for (i32 i = 0; i < n; ++i)
        if (!Command_May(sender, cmds[i])) return 0;
    return 1;
}
