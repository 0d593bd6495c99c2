// What of the screen effects the headless runner's per-tick digest holds:
// the instance table as it saves, and each controller's own fields (none of
// them changes when an effect is drawn).
#pragma once

class SaveLoadManager;

void Hash_SFX_Effects(SaveLoadManager* digest);
