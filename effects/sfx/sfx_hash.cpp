/*
 * Feeds the live effect state to a digest through the ordinary save routines: first the instance
 * table, if there is one, then the texture and key animation controllers in ascending instance
 * order.
 */
#include "effects/sfx/sfx_hash.h"

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "effects/sfx/sfx_table.h"

void Hash_SFX_Effects(SaveLoadManager* digest) {
    if (SFX_Table) SLSFXTable(digest);
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        K2Object* o = InstTbl[i];
        if (!o) continue;
        const i32 major = o->GetMajorType();
        if (major == MAJOR_SFXTEXTUREANIM || major == MAJOR_SFXKEYANIM) o->DoSL(digest);
    }
}
