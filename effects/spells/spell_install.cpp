// The spell classes join the bullet factory, and their jobs the registry.
#include "effects/spells/spell_install.h"

#include <unordered_map>

#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "effects/bullet/bullet_factory.h"
#include "effects/spells/spell_linger.h"
#include "effects/spells/spell_single.h"
#include "effects/spells/spell_strike.h"
#include "world/registry/deattack_regions.h"

namespace {
template <class T>
BulletClassMaker Maker_Of() {
    return {[](u16 id) -> Bullet* { return new T(id); }, []() -> Bullet* { return new T(); }};
}

// The no-attack regions are the lingering mists: each mist whose linger
// task is pending is listed once, and the list holds nothing else. A mist
// missing from it could not be taken off when it ends; anything else
// listed would be read after it is gone.
i32 Regions_Are_The_Lingering_Mists() {
    std::unordered_map<const K2Object*, i32> listed;
    For_Each_Ring_Task([&](Task* t) {
        if (t->job != Bullet_Step_Job) return;
        if (auto* mist = dynamic_cast<MistBreath*>(static_cast<K2Object*>(t->firstArg)))
            listed.emplace(mist, 0);
    });
    for (DeAttackNode* n = DeAttackHead; n; n = n->next) {
        const auto found = listed.find(n->object);
        if (found == listed.end() || found->second++ != 0) return 0;
    }
    for (const auto& entry : listed)
        if (entry.second != 1) return 0;
    return 1;
}
}  // namespace

void Install_Spells() {
    BulletClassMaker* m = Bullet_Class_Makers;
    m[BULLET_CLASS_HOLY_LIGHT] = Maker_Of<HolyLight>();
    m[BULLET_CLASS_LIGHTNING] = Maker_Of<Lightning>();
    m[BULLET_CLASS_MINE] = Maker_Of<Mine>();
    m[BULLET_CLASS_MULTI_LIGHTNING] = Maker_Of<MultiLightning>();
    m[BULLET_CLASS_CURSE] = Maker_Of<Curse>();
    m[BULLET_CLASS_HOLY_SWORD] = Maker_Of<HolySword>();
    m[BULLET_CLASS_ZIG_ZAG] = Maker_Of<ZigZag>();
    m[BULLET_CLASS_LOCUST] = Maker_Of<Locust>();
    m[BULLET_CLASS_ANTHRAX_GAS] = Maker_Of<AnthraxGas>();
    m[BULLET_CLASS_MIST_BREATH] = Maker_Of<MistBreath>();
    m[BULLET_CLASS_SPIDER_WEB] = Maker_Of<SpiderWeb>();
    m[BULLET_CLASS_MAGIC_DRAIN_HP] = Maker_Of<MagicDrainHP>();
    m[BULLET_CLASS_FIRE_BREATH] = Maker_Of<FireBreath>();
    Register_Job(JOB_MINE_CHECK, MineCheckJob);
    Register_Job(JOB_LIGHTNING_STEP, LightningStepJob);
    Add_Game_Load_Check(Regions_Are_The_Lingering_Mists);
}
