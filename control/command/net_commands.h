// What issuing a command needs of the network layer: the machine queues and
// sending to every machine (the tick it runs on, Net_Get_Execute_Frame, comes
// with the units' hooks). The network layer fills these at start-up.
#pragma once

#include "platform/types.h"
#include "units/unit/unit_hooks.h"

struct NetCommandHooks {
    // Puts a packed list into the queue of the machine of that number;
    // empty, the list goes nowhere.
    void (*queueNetCommand)(i32 machine, const u8* list) = nullptr;
    // Packs n lists of CMD_LIST_ROOM bytes into one command message and sends
    // it to every machine; non-zero on success. Empty: success.
    i32 (*sendCommandLists)(const u8* lists, i32 n) = nullptr;
};
extern NetCommandHooks Net_Command_Hooks;

void Queue_Net_Command(i32 machine, const u8* list);
i32 NetMakeCommandData(const u8* lists, i32 n);
