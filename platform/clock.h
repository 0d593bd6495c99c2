// The system millisecond clock and sleeping. The clock is monotonic and wraps
// at 2^32 ms like the counter the game was written against. Tests can take the
// clock over ("drive" it): it then only moves when told to, and Sleep advances
// it instead of waiting. The main thread's readings pass the seam
// (platform/seam.h), where a run is recorded or replayed.
#pragma once

#include "platform/types.h"

// Milliseconds since an arbitrary start, wrapping at 2^32.
u32 timeGetTime();
// The clock past the seam, for what stands in for the outside world on the
// main thread: the time stamps of a message and of an input device's
// record (taken where the window system delivers them) and the null sound
// device's pace (a real device keeps its own on its
// own thread). A windowed run has neither on its main thread, so reading
// them through the seam would put readings in its record that its
// headless replay does not take.
u32 Platform_Clock_Unseen();
// Waits ms milliseconds (on a driven clock: advances it by ms at once).
void Sleep(u32 ms);

// Test control of the clock.
void Platform_Clock_Drive(u32 startMs);  // take the clock over, starting at startMs
void Platform_Clock_Release();           // back to real time
void Platform_Clock_Set(u32 ms);
void Platform_Clock_Advance(u32 ms);
bool Platform_Clock_Is_Driven();
