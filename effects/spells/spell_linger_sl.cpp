// The lingering spells' saved blocks: the bullet's, then their own.
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "effects/spells/spell_linger.h"

namespace {
constexpr i32 NO_OBJECT = -1;
}  // namespace

// The web's object slot is always empty when saved; a loaded one must
// still name a live instance.
i32 SpiderWeb::SL_Own(SaveLoadManager* s) {
    i32 index = linked ? linked->InstanceIndex() : NO_OBJECT;
    if (!s->SL4(&index)) return 0;
    if (!s->IsLoading()) return 1;
    linked = index == NO_OBJECT ? nullptr : Index2Ptr(index);
    return index == NO_OBJECT || linked ? 1 : 0;
}

i32 SpiderWeb::SL(SaveLoadManager* s) {
    const char* e0 = "SpiderWeb::SL ERROR0";
    return SL_Reporting(
        s, {{9761253, 9761253, 9761253, 3561253}, {e0, e0, e0, "SpiderWeb::SL ERROR1"}});
}

i32 MistBreath::SL(SaveLoadManager* s) {
    const char* e0 = "MistBreath::SL ERROR0";
    return SL_Reporting(s,
                        {{561237, 561237, 561237, 567737}, {e0, e0, e0, "MistBreath::SL ERROR1"}});
}

// More pulses than a fire starts with would burn past its six.
i32 FireBreath::SL_Own(SaveLoadManager* s) {
    if (!s->SL1(&pulsesLeft)) return 0;
    return pulsesLeft <= FIRE_BREATH_PULSES ? 1 : 0;
}

i32 FireBreath::SL(SaveLoadManager* s) {
    const char* e0 = "FireBreath::SL ERROR0";
    return SL_Reporting(
        s, {{5532537, 5532537, 5532537, 50032537}, {e0, e0, e0, "FireBreath::SL ERROR1"}});
}

i32 Locust::SL(SaveLoadManager* s) {
    const char* e0 = "Locust::SL ERROR0";
    return SL_Reporting(s,
                        {{8816312, 8816312, 8816312, 8816002}, {e0, e0, e0, "Locust::SL ERROR1"}});
}
