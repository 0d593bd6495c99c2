// What of a unit the headless runner's per-tick digest holds: its saved
// block as its save writes it, less what only drawing or the local player's
// interface reads (frames, shapes, scale, light, the shadow, the marker and
// the panel), so a run that draws gives the same digests as one that does
// not.
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "units/unit/unit.h"

void Unit::Hash_State(StateHash& h) {
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    SL(&digest);
}
