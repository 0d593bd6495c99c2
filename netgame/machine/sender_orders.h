// What a machine's list may ask of the objects it names, beyond their being
// there: every machine checks it alike on the same state before anything
// of the list runs, so a list refused here is refused everywhere.
#pragma once

#include "platform/types.h"

struct Cmd;

// The actors of the packed list (in a CMD_LIST_ROOM buffer) before it is
// unpacked, since unpacking spreads a group's destinations by taking each
// unit off the map and putting it back: the units of a team the sender may
// not command leave the list (their commands are skipped, as the unit may
// have changed team since they were given; a list of them alone is left
// with none); 0 when an actor is a decoy, which takes no command.
i32 CmdList_SortActors(i32 sender, u8* list);

// 1 when each of the n unpacked commands of machine sender asks only what
// the sender's units may do: a delivery (4004) goes to a drop-off of the
// worker's own team and village work (4003) to a village; a transport
// (4007, 4012) takes in no structure and no unit of a team the sender may
// not command; a teleport (3001) is read by a unit that holds the scroll;
// and no command goes to a decoy, which takes none.
i32 CmdList_SenderMay(i32 sender, const Cmd* cmds, i32 n);
