// Points the battle executor, the selection, the panel and the item shop at
// the map clicks, the command cursor and the issuers.
#pragma once

void Install_Map_Clicks();
