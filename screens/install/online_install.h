// Fills the front end's, the room's and the end of battle's calls into the
// online service: version check, lobby client, requests and reports.
#pragma once

void Install_Online();

// A player who closes the window while in the lobby leaves the service as
// the lobby's Leave does: the client's threads end before the program.
void Leave_Online_Service_At_Exit();
