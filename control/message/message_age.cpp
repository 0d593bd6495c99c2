// Removing a line and the ageing job that takes expired lines away.
#include <cstring>

#include "control/message/batch.h"
#include "control/message/message_lines_internal.h"
#include "core/sched/scheduler.h"
#include "engine/base/rect.h"

namespace {

constexpr u32 AGE_STEP_TICKS = 60;

i32 Lines_In_Use() {
    i32 n = 0;
    for (const MessageLine& line : Message_Lines.lines) n += line.inUse;
    return n;
}

// The line with the longest text, in use or not; the first of equal ones.
i32 Longest_Line() {
    i32 best = 0;
    std::size_t length = 0;
    for (i32 i = 0; i < MESSAGE_LINE_COUNT; ++i) {
        const std::size_t n = strnlen(Message_Lines.lines[i].text, MESSAGE_TEXT_MAX + 1);
        if (n > length) {
            length = n;
            best = i;
        }
    }
    return best;
}

}  // namespace

void Remove_Message_Line_Locked(i32 n) {
    if (n < 0 || n >= MESSAGE_LINE_COUNT) return;
    MessageLineState& m = Message_Lines;
    for (i32 i = n; i < MESSAGE_LINE_COUNT - 1; ++i) m.lines[i] = m.lines[i + 1];
    m.lines[MESSAGE_LINE_COUNT - 1].inUse = 0;
    if (m.chatLineIndex > n) --m.chatLineIndex;
    if (Batch* b = Message_Batch) {
        u32 min, max;
        // Lines share their left edge and the tiles lie in one row, so the longest text decides
        // how many tiles across are marked again. ClearAll also wipes the pixels, so the changed
        // flag has to be raised for the next drawing to render the lines.
        Message_Line_Rect(Longest_Line(), &min, &max);
        b->ClearAll(min, max);
    }
    Message_Lines_Changed = 1;
    const i32 inUse = Lines_In_Use();
    if (inUse < MESSAGE_LINE_COUNT && Message_Batch) {
        const u32 at = Message_Line_Position(m.activeCount);
        Message_Batch->ClearRows(Point_X(at) - MESSAGE_LINE_X, Point_Y(at) - MESSAGE_LINE_Y,
                                 MESSAGE_LINE_ROWS);
    }
    if (inUse == 0) {
        if (Message_Batch) Message_Batch->ClearAll(MESSAGE_EMPTY_MIN, MESSAGE_EMPTY_MAX);
        Message_Lines_Changed = 1;
    }
    Message_Count_Refresh();
}

void RemoveMessageLine(i32 n) {
    std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
    Remove_Message_Line_Locked(n);
}

i32 MessageLine_Age(Task* task) {
    {
        // This job is running: a thread's post needs no other.
        std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
        Message_Pending.startAgeing = 0;
    }
    // Runs before the lock is taken again, so that its sound hook is called without the lock held.
    MessageLines_Main_Step();
    std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
    // A job replaced by a later start ends here, so lines are not aged by two jobs. With none
    // recorded, as after ResetMessageLines, this job takes the role.
    if (Message_Age_Task && task != Message_Age_Task) return 0;
    Message_Age_Task = task;
    MessageLineState& m = Message_Lines;
    for (i32 i = 0; i < MESSAGE_LINE_COUNT; ++i) {
        MessageLine& line = m.lines[i];
        if (!line.inUse) continue;
        // A life of 3 reaches 0 on the third pass, when the line goes. A negative life never
        // reaches 0, so such a line stays.
        if (line.life > 0) --line.life;
        if (line.life != 0) continue;
        if (m.activeCount > 0) --m.activeCount;
        line.inUse = 0;
        Remove_Message_Line_Locked(i);
    }
    if (Lines_In_Use() == 0) {
        Message_Age_Task = nullptr;
        return 0;
    }
    task->due += AGE_STEP_TICKS;
    return 1;
}
