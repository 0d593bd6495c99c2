// What the edit boxes ask of the input method and of its composition and
// candidate windows. control/ fills these at start-up; left empty, there is
// no input method and no window to show.
#pragma once

#include "platform/types.h"

struct ImeLinkHooks {
    // The shared composition and candidate windows: made with the first box,
    // freed with the last.
    void (*openWindows)() = nullptr;
    void (*closeWindows)() = nullptr;
    // Closes the candidate lists of the active window when any is open.
    void (*closeCandidates)() = nullptr;
    // Throws away the input method's composition of the active window.
    void (*clearComposition)() = nullptr;
    // The composition window: emptied, or showing the current composition
    // at (x, y).
    void (*compositionClear)() = nullptr;
    void (*compositionShow)(i32 x, i32 y) = nullptr;
    // Removes a Hangul/English key-down waiting in the window's queue.
    void (*dropQueuedLanguageKey)() = nullptr;
};
extern ImeLinkHooks Ime_Link_Hooks;

void Ime_Windows_Open();
void Ime_Windows_Close();
void Ime_Candidates_Close();
void Ime_Clear_Composition();
void Ime_Composition_Clear();
void Ime_Composition_Show(i32 x, i32 y);
void Ime_Drop_Queued_Language_Key();
