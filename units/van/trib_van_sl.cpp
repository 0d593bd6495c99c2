// The van's saved part after the unit's block. A fetch kind outside 0..4
// fails the load.
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/van/trib_van.h"

namespace {

i32 Van_Checked(i32 ok, const char* text, i32 code, SaveLoadManager* s) {
    if (ok) return 1;
    if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
    Report_System_Error(code, "%s", text);
}

}  // namespace

i32 TribVan::SL(SaveLoadManager* s) {
    if (!Van_Checked(Unit::SL(s), "TribVan::SL ERROR0", 282173, s)) return 0;
    bool ok =
        s->SL4(&fetchKind) && s->SL4(&ore) && s->SL4(&ki) && s->SL4(&food) && s->SL1(&fourthLoad);
    if (ok && s->IsLoading()) ok = fetchKind >= FETCH_NONE && fetchKind <= FETCH_FOURTH;
    return Van_Checked(ok, "TribVan::SL ERROR1", 282174, s);
}
