#include "world/registry/registry_install.h"

#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/destealth_units.h"
#include "world/registry/sdi_registry.h"

namespace {
template <void (*Op)()>
i32 Run(i32) {
    Op();
    return 1;
}
}  // namespace

void Install_Registry_Hooks() {
    Shell_Hooks.DeAttack_Reset = Run<DeAttack_Reset>;
    Shell_Hooks.DeStealth_Reset = Run<DeStealth_Reset>;
    Shell_Hooks.SDI_Reset = Run<SDI_Reset>;
    Shell_Hooks.DeAttack_FreeAll = Run<DeAttack_FreeAll>;
    Shell_Hooks.DeStealth_FreeAll = Run<DeStealth_FreeAll>;
    Shell_Hooks.SDI_FreeAll = Run<SDI_FreeAll>;
    Save_Game_Hooks.SLDeAttackRegions = SLDeAttackRegions;
    Save_Game_Hooks.SLDeStealthUnits = SLDeStealthUnits;
    Save_Game_Hooks.SDI_DoSL = SDI_DoSL;
}
