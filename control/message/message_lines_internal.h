// What the message-line files share among themselves. Every function here
// expects the caller to hold Message_Line_Lock.
#pragma once

#include "control/message/message_lines.h"
#include "engine/base/rect.h"

// The saved rectangle's empty form; as a rectangle it meets nothing.
constexpr u32 MESSAGE_EMPTY_MIN = Pack_Point(32767, 32767);
constexpr u32 MESSAGE_EMPTY_MAX = Pack_Point(-32768, -32768);

// Work a post from another thread leaves to the main thread.
struct MessagePending {
    i32 startAgeing;  // the lines were empty: the ageing job is to start
    i32 sounds;       // posts whose notice sound has not played
    i32 refresh;      // a refresh request is owed
};
extern MessagePending Message_Pending;
// The ageing job's task as this module started it; null after a reset or
// a load, until the job's next run claims its task. A job of any other task
// is a leftover from before the reset and leaves the ring.
extern Task* Message_Age_Task;

bool Message_On_Main_Thread();
// Starts the ageing job when no line is in use (from the main thread; from
// another, the main thread's next step starts it).
void Message_Start_Ageing_If_Idle();
// A refresh request now on the main thread, else owed.
void Message_Count_Refresh();
// The line's rectangle on the screen; its width measured in the standard
// text font on the main thread, the whole surface's width on another.
void Message_Line_Rect(i32 i, u32* min, u32* max);
// Marks the line's rectangle changed in the message surface.
void Message_Mark_Line(i32 i);
void Remove_Message_Line_Locked(i32 n);
// Sound 11 for a post: now on the main thread, else owed. Called after the
// lock is left (it takes it again only to count what is owed).
void Message_Play_Notice();
