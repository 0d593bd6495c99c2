// What issuing a command needs of the network layer: the tick it runs on,
// the machine queues and sending to every machine. The network layer fills
// these at start-up.
#pragma once

#include "platform/types.h"

struct NetCommandHooks {
    // The execute tick of a new command; empty: the current tick + 1.
    i32 (*getExecuteFrame)() = nullptr;
    // Puts a packed list into the queue of the machine of that number;
    // empty, the list goes nowhere.
    void (*queueNetCommand)(i32 machine, const u8* list) = nullptr;
    // Packs n lists of CMD_LIST_ROOM bytes into one command message and sends
    // it to every machine; non-zero on success. Empty: success.
    i32 (*sendCommandLists)(const u8* lists, i32 n) = nullptr;
};
extern NetCommandHooks Net_Command_Hooks;

i32 Net_Get_Execute_Frame();
void Queue_Net_Command(i32 machine, const u8* list);
i32 NetMakeCommandData(const u8* lists, i32 n);
