// The AsoozelMir classes' saved parts after the unit's block.
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/asoozel/asoozel_mir_a.h"

namespace {

constexpr i32 ASOOZEL_SL_BODY_CODE = 971212;
constexpr i32 ASOOZEL_SL_OWN_CODE = 9141212;

// Saving: a failure of part n (2 the unit's body, 3 its own fields) is fatal.
i32 Asoozel_Checked(i32 ok, i32 code, i32 part, i32 kind, SaveLoadManager* s) {
    if (ok) return 1;
    if (s->IsLoading() || s->Error() != SL_ERROR_NONE) return 0;
    Report_System_Error(code, "AsoozelMir::SL ERROR%d[%d]", part, kind);
}

}  // namespace

i32 AsoozelMirA::SL(SaveLoadManager* s) {
    if (!Asoozel_Checked(Unit::SL(s), ASOOZEL_SL_BODY_CODE, 2, ID(), s)) return 0;
    const bool ok = s->SL1(&charging) && (!s->IsLoading() || charging <= 1);
    return Asoozel_Checked(ok, ASOOZEL_SL_OWN_CODE, 3, ID(), s);
}
