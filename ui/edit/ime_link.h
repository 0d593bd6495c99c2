// What the edit boxes ask of the input method and of the shared composition
// and candidate windows.
#pragma once

#include "platform/types.h"

// The shared windows: made with the first box, freed with the last.
void Ime_Windows_Open();
void Ime_Windows_Close();
// Closes the candidate lists (and the input method's, when any is shown)
// and empties the composition window.
void Ime_Candidates_Close();
// Throws away the input method's composition of the game window.
void Ime_Clear_Composition();
// The composition window: emptied, or showing the composition being typed
// with the caret cell at (x, y).
void Ime_Composition_Clear();
void Ime_Composition_Show(i32 x, i32 y);
// Removes a Hangul/English key-down waiting in the window's queue.
void Ime_Drop_Queued_Language_Key();
