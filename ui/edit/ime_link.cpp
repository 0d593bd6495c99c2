#include "ui/edit/ime_link.h"

ImeLinkHooks Ime_Link_Hooks;

void Ime_Windows_Open() {
    if (Ime_Link_Hooks.openWindows) Ime_Link_Hooks.openWindows();
}

void Ime_Windows_Close() {
    if (Ime_Link_Hooks.closeWindows) Ime_Link_Hooks.closeWindows();
}

void Ime_Candidates_Close() {
    if (Ime_Link_Hooks.closeCandidates) Ime_Link_Hooks.closeCandidates();
}

void Ime_Clear_Composition() {
    if (Ime_Link_Hooks.clearComposition) Ime_Link_Hooks.clearComposition();
}

void Ime_Composition_Clear() {
    if (Ime_Link_Hooks.compositionClear) Ime_Link_Hooks.compositionClear();
}

void Ime_Composition_Show(i32 x, i32 y) {
    if (Ime_Link_Hooks.compositionShow) Ime_Link_Hooks.compositionShow(x, y);
}

void Ime_Drop_Queued_Language_Key() {
    if (Ime_Link_Hooks.dropQueuedLanguageKey) Ime_Link_Hooks.dropQueuedLanguageKey();
}
