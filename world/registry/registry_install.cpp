/*
 * Connects the three registries to the shell's reset and free hooks, the saved game's hooks, the
 * reference census and the check of a loaded game. The hooks must be installed before a game is
 * reset, saved or loaded through them.
 */
#include "world/registry/registry_install.h"

#include "core/object/ref_census.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/destealth_units.h"
#include "world/registry/sdi_registry.h"

namespace {
// Fits a plain void function to the hook's signature: the argument is ignored and the result is 1.
template <void (*Op)()>
i32 Run(i32) {
    Op();
    return 1;
}

// Each entry of a registry holds one reference on its object.
void Count_Registry_References(RefCensus& census) {
    for (DeAttackNode* n = DeAttackHead; n; n = n->next) census.Add(n->object);
    for (DeStealthNode* n = DeStealthHead; n; n = n->next) census.Add(n->object);
    // Only the unit is counted; a reservation takes no reference on its spotter.
    for (SDINode* head : SDIHead)
        for (SDINode* n = head; n; n = n->next) census.Add(n->unit);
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
    Add_Ref_Counter(Count_Registry_References);
    Add_Game_Load_Check(DeStealth_AgreesWithMarks);
}
