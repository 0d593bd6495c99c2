// Saving and loading a light effect. A loaded point light must name an
// entry in use, which gets the light's values again; a shaped light takes
// its definition, motion and shape again.
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "effects/light/light_table.h"
#include "effects/light/sfx_light.h"

i32 SFXLight::SL(SaveLoadManager* s) {
    return SL_Parts(s, 83215543, "SFXLight::SL ERROR0", 80005543, "SFXLight::SL ERROR1");
}

i32 SFXLight::DoSL(SaveLoadManager* s) {
    if (!SL_Owner(s) || !s->SL4(&red) || !s->SL4(&green) || !s->SL4(&blue) || !s->SL4(&intensity) ||
        !s->SL4(&lx) || !s->SL4(&ly) || !s->SL4(&lz) || !s->SL4(&radius) || !SL_Info(s) ||
        !s->SL4(&state) || !s->SL4(&lightIndex) || !s->SL4(&period) || !s->SL4(&flagA) ||
        !s->SL4(&flagB) || !s->SL4(&elapsed))
        return 0;
    if (!s->IsLoading()) return 1;
    if (state < SFX_STATE_FINISHED || state > SFX_STATE_RUNNING) return 0;
    if (Shaped()) {
        if (lightIndex != -1) return 0;
        Take_Shape(true);
        return 1;
    }
    if (lightIndex == -1) return state == SFX_STATE_FINISHED;
    if (lightIndex < 0 || lightIndex >= LIGHT_TABLE_SIZE) return 0;
    if (Light_Table.entries[lightIndex].freeFlag) return 0;
    Write_Entry();
    return 1;
}

// Each entry in use belongs to one running point light: an entry no light
// holds would never be freed, and one held twice would be freed twice.
i32 Check_Light_Holders() {
    i32 holders[LIGHT_TABLE_SIZE] = {};
    if (InstTbl)
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            auto* light = dynamic_cast<SFXLight*>(InstTbl[i]);
            if (!light || light->LightIndex() == -1) continue;
            if (light->State() != SFX_STATE_RUNNING) return 0;
            ++holders[light->LightIndex()];
        }
    for (i32 k = 0; k < LIGHT_TABLE_SIZE; ++k)
        if (holders[k] != (Light_Table.entries[k].freeFlag == 0 ? 1 : 0)) return 0;
    return 1;
}
