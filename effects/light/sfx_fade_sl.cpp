// Saving and loading the fades: owner, hold counter, start record and
// state, then the period and the colour words in each class's order.
#include "core/save/save_load_manager.h"
#include "effects/light/sfx_fade.h"

i32 SFXFade::DoSL(SaveLoadManager* s) {
    if (!SL_Owner(s) || !s->SL4(&hold) || !SL_Info(s) || !s->SL4(&state) || !SL_Words(s)) return 0;
    if (!s->IsLoading()) return 1;
    if (state < SFX_STATE_FINISHED || state > SFX_STATE_RUNNING) return 0;
    // Every step of an owner-class-1 fade tints its owner.
    return state == SFX_STATE_FINISHED || info.ownerClass != SFX_OWNER_THIS || owner != nullptr;
}

i32 SFXFadeIn::SL(SaveLoadManager* s) {
    return SL_Parts(s, 97742, "SFXFadeIn::SL ERROR0", 97743, "SFXFadeIn::SL ERROR1");
}

i32 SFXFadeIn::SL_Words(SaveLoadManager* s) {
    return s->SL4(&period) && s->SL4(&red) && s->SL4(&green) && s->SL4(&blue) &&
           s->SL4(&intensity) && s->SL4(&elapsed);
}

i32 SFXFadeOut::SL(SaveLoadManager* s) {
    return SL_Parts(s, 777777, "SFXFadeOut::SL ERROR0", 7000777, "SFXFadeOut::SL ERROR1");
}

i32 SFXFadeOut::SL_Words(SaveLoadManager* s) {
    return s->SL4(&period) && s->SL4(&elapsed) && s->SL4(&red) && s->SL4(&green) && s->SL4(&blue) &&
           s->SL4(&intensity);
}
