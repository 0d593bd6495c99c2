// The single-shot spells' saved blocks.
#include "core/save/save_load_manager.h"
#include "effects/spells/spell_single.h"

// Saves and loads the single-shot spells through the shared SL_Reporting, which each class calls
// with four error codes and, in the same order, four messages. Only the drain and the holy light
// have a field of their own to store, so just these two override SL_Own.
i32 HolySword::SL(SaveLoadManager* s) {
    const char* e0 = "HolySword::SL ERROR0";
    return SL_Reporting(s,
                        {{918283, 918283, 918283, 944483}, {e0, e0, e0, "HolySword::SL ERROR1"}});
}

// A drain saved in flight needs this amount, since the caster is paid only on arrival.
i32 MagicDrainHP::SL_Own(SaveLoadManager* s) {
    return s->SL4(&drained);
}

i32 MagicDrainHP::SL(SaveLoadManager* s) {
    const char* e2 = "MagicDrainHP::SL ERROR2";
    return SL_Reporting(s, {{56368, 566568, 366568, 366568},
                            {"MagicDrainHP::SL ERROR0", "MagicDrainHP::SL ERROR1", e2, e2}});
}

// The phase is 0 in flight and 1 once the picture is up.
i32 HolyLight::SL_Own(SaveLoadManager* s) {
    if (!s->SL1(&phase)) return 0;
    // A loaded phase above 1 fails the load. A loaded 1 makes the next pass strike instead of
    // showing the picture again.
    return phase <= 1 ? 1 : 0;
}

i32 HolyLight::SL(SaveLoadManager* s) {
    const char* e0 = "HolyLight::SL ERROR0";
    return SL_Reporting(s,
                        {{853423, 853423, 853423, 453423}, {e0, e0, e0, "HolyLight::SL ERROR1"}});
}

i32 Mine::SL(SaveLoadManager* s) {
    const char* e0 = "Mine::SL ERROR0";
    return SL_Reporting(s, {{718923, 718923, 718923, 218923}, {e0, e0, e0, "Mine::SL ERROR1"}});
}

i32 Curse::SL(SaveLoadManager* s) {
    const char* e0 = "Curse::SL ERROR0";
    return SL_Reporting(s,
                        {{8915438, 8915438, 8915438, 8905438}, {e0, e0, e0, "Curse::SL ERROR1"}});
}

i32 AnthraxGas::SL(SaveLoadManager* s) {
    const char* e0 = "AnthraxGas::SL ERROR0";
    return SL_Reporting(s,
                        {{829411, 829411, 829411, 8219411}, {e0, e0, e0, "AnthraxGas::SL ERROR1"}});
}
