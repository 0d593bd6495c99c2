// The seam where the game's main thread takes what comes from outside it:
// clock readings, the keyboard's answers, the window's messages and whether
// the sound output opened. A recorder installed here sees
// each value as the main thread takes it; a replay gives back the recorded
// value in its place. Other threads pass by the seam untouched.
#pragma once

#include "platform/types.h"

enum class SeamKind : u8 {
    Clock,      // timeGetTime: value
    KeyDown,    // whether the key `question` is down: value
    KeyInput,   // whether a key waits to be read: value
    KeyRead,    // the character read (value) and the modifiers (extra)
    KeyPeek,    // the scan code of the waiting key (value) and the modifiers (extra)
    Modifiers,  // the modifier flags: value
    // A look into the window's message queue: whether a message came
    // (value), its message (question), whether it went to a window (extra)
    // and its parameters. The window system posts them from outside the
    // game, so a replay takes the recorded ones in their place.
    Message,
    // Whether the sound output opened: value. A window's output may be
    // refused where a headless run's null device never is, and a run with
    // sound reads the clock where one without does not.
    SoundOutput,
};

struct SeamValue {
    i32 question = 0;
    u32 value = 0;
    u32 extra = 0;
    u64 wParam = 0;
    i64 lParam = 0;
};

// Sees (and in a replay replaces) each value the main thread takes.
using SeamFn = void (*)(SeamKind kind, SeamValue* value);

// Installs fn for the calling thread, which becomes the seam's thread; a
// replay also makes that thread's sleeps return at once (its clock is the
// record's). A null fn removes the seam.
void Platform_Seam_Install(SeamFn fn, bool replaying);
// Whether the calling thread is the seam's, with a seam installed.
bool Platform_Seam_Active();
bool Platform_Seam_Replaying();
// Passes the value through the seam on its thread; elsewhere leaves it.
void Platform_Seam_Pass(SeamKind kind, SeamValue* value);

// While one lives, the calling thread's values pass the seam untouched: a
// test aid that feeds input from the seam's thread is no part of the run.
class SeamHold {
  public:
    SeamHold();
    ~SeamHold();
    SeamHold(const SeamHold&) = delete;
    SeamHold& operator=(const SeamHold&) = delete;
};
