// The map transfer's place in the game: the dispatch of messages 25 to 27
// and what the room's messages ask of it.
#pragma once

#include "platform/types.h"

// Messages 25, 26 and 27 from the player id from. 25 and 26 count only
// when they name their sender, 27 only from the session's host.
void MapXfer_On_Message(const u8* message, i32 length, i32 from);

// A new room: nobody holds the map yet and nothing is being received.
void MapXfer_New_Room();

// Fills the dispatch hook and the room's map hooks.
void Install_Map_Transfer();
