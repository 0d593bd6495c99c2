// Fills the front end's, the room's and the end of battle's calls into the
// online service: version check, lobby client, requests and reports.
#pragma once

void Install_Online();
