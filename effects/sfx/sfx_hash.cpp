#include "effects/sfx/sfx_hash.h"

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "effects/sfx/sfx_table.h"

void Hash_SFX_Effects(SaveLoadManager* digest) {
    if (SFX_Table) SLSFXTable(digest);
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o) continue;
        const i32 major = o->GetMajorType();
        if (major == MAJOR_SFXTEXTUREANIM || major == MAJOR_SFXKEYANIM) o->DoSL(digest);
    }
}
