// The system clipboard's text, in the open / read / close shape of the
// Windows-era calls: the sdl2 backend reads the desktop's clipboard; the
// headless backend reads a text that a test puts there.
#pragma once

#include <string>

#include "platform/types.h"
#include "platform/window.h"

// 0 when the clipboard is open already (one reader at a time).
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// The clipboard's text in the code page while it is open, valid until it
// is closed; null when it is not open or holds no text.
const char* GetClipboardText(UINT codePage);

// The headless backend's clipboard (UTF-8); null empties it.
void Platform_Headless_Set_Clipboard(const char* utf8);
// The text the headless backend holds: false when none.
bool Platform_Headless_Clipboard(std::string* utf8);
