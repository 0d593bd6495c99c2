/*
 * Holds the state of the message lines and the work they need from the main thread. Code on
 * another thread does not start the ageing job, refresh the display or play the sound itself; it
 * leaves a note in Message_Pending, and MessageLines_Main_Step acts on it later. Message_Line_Lock
 * guards both the lines and the notes. Message_Mark_Line marks the tiles under a line so that the
 * next drawing uploads them.
 */
#include <atomic>
#include <cstring>
#include <thread>

#include "control/message/batch.h"
#include "control/message/message_lines_internal.h"
#include "control/repaint/refresh_list.h"
#include "control/repaint/refresh_regions.h"
#include "control/select/unit_control_hooks.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_fonts.h"
#include "engine/base/rect.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "platform/codepage.h"

MessageLineState Message_Lines = {};
i32 Message_Lines_Changed = 0;
std::recursive_mutex Message_Line_Lock;
MessagePending Message_Pending = {};
Task* Message_Age_Task = nullptr;

namespace {

constexpr i32 AGE_FIRST_DELAY = 2;
constexpr u32 AGE_FIRST_EXTRA = 10;
constexpr i32 SOUND_MESSAGE = 11;
constexpr i32 MESSAGE_SURFACE_WIDTH = 512;

std::atomic<std::thread::id> Main_Thread{};

// Recording the new task makes an older ageing job end itself at its next run.
void Start_Ageing_Job() {
    Message_Age_Task = AddTask(MessageLine_Age, nullptr, nullptr, AGE_FIRST_DELAY);
    if (Message_Age_Task) Message_Age_Task->due += AGE_FIRST_EXTRA;
}

}  // namespace

u32 Message_Line_Position(i32 i) {
    return Pack_Point(MESSAGE_LINE_X, MESSAGE_LINE_Y + MESSAGE_LINE_STEP * i);
}

void MessageLines_Set_Main_Thread() {
    Main_Thread.store(std::this_thread::get_id());
}

// Until a main thread is named every post is taken as the main thread's.
bool Message_On_Main_Thread() {
    const std::thread::id main = Main_Thread.load();
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

// Call it with the lock held and before the new line is counted, as an activeCount of 0 is taken
// to mean that no job is running.
void Message_Start_Ageing_If_Idle() {
    if (Message_On_Main_Thread() && Message_Pending.startAgeing) {
        // A thread's post found the lines empty and left the start to us.
        Message_Pending.startAgeing = 0;
        Start_Ageing_Job();
        return;
    }
    if (Message_Lines.activeCount != 0) return;
    if (Message_On_Main_Thread()) {
        Message_Pending.startAgeing = 0;
        Start_Ageing_Job();
    } else {
        Message_Pending.startAgeing = 1;
    }
}

void Message_Count_Refresh() {
    if (Message_On_Main_Thread())
        CountRefresh();
    else
        Message_Pending.refresh = 1;
}

void Message_Line_Rect(i32 i, u32* min, u32* max) {
    const u32 at = Message_Line_Position(i);
    i32 width = MESSAGE_SURFACE_WIDTH;
    // The font is measured on the main thread only; elsewhere the full 512 pixels are assumed,
    // which may mark more tiles than the text needs.
    if (Message_On_Main_Thread() && SystemFont)
        width = Get_Text_Width(SystemFont, Message_Lines.lines[i].text);
    *min = at;
    *max = Pack_Point(Point_X(at) + width, Point_Y(at) + MESSAGE_LINE_ROWS);
}

void Message_Mark_Line(i32 i) {
    if (!Message_Batch) return;
    u32 min, max;
    Message_Line_Rect(i, &min, &max);
    Message_Batch->MarkDirty(min, max);
}

void MessageLines_Main_Step() {
    i32 sounds;
    {
        std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
        // A thread's post found the lines empty; an ageing job that runs now
        // is this step's caller and already covers it.
        if (Message_Pending.startAgeing && Message_Lines.activeCount != 0) Start_Ageing_Job();
        Message_Pending.startAgeing = 0;
        if (Message_Pending.refresh) CountRefresh();
        Message_Pending.refresh = 0;
        // Three posts from other threads give one sound, since the count is only tested against 0.
        // It is copied out so that the hook runs after the lock is released.
        sounds = Message_Pending.sounds;
        Message_Pending.sounds = 0;
    }
    if (sounds && Unit_Control_Hooks.playSound) Unit_Control_Hooks.playSound(SOUND_MESSAGE);
}

void Message_Play_Notice() {
    if (!Message_On_Main_Thread()) {
        std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
        ++Message_Pending.sounds;
        return;
    }
    if (Unit_Control_Hooks.playSound) Unit_Control_Hooks.playSound(SOUND_MESSAGE);
}

void ResetMessageLines() {
    std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
    MessageLineState& m = Message_Lines;
    for (MessageLine& line : m.lines) {
        line.inUse = 0;
        line.reserved = 0;
        line.owner = MESSAGE_OWNER_SYSTEM;
    }
    m.chatTyping = m.chatSendRequest = m.chatLineIndex = 0;
    m.activeCount = 0;
    m.rectMin = MESSAGE_EMPTY_MIN;
    m.rectMax = MESSAGE_EMPTY_MAX;
    if (Message_Batch) Message_Batch->ClearAll(MESSAGE_EMPTY_MIN, MESSAGE_EMPTY_MAX);
    Message_Lines_Changed = 0;
    Message_Pending = {};
    // A job still scheduled then finds no task recorded, takes the role and, with no line in use,
    // ends.
    Message_Age_Task = nullptr;
}

// The target needs MESSAGE_TEXT_MAX + 1 bytes, and text must not be null. A double-byte character
// is kept whole: with one byte of room left it is dropped and the copy ends there.
i32 Copy_Message_Text(char* to, const char* text) {
    const UINT page = static_cast<UINT>(Get_Code_Page());
    i32 n = 0;
    while (text[n] != 0) {
        // A lead byte right before the closing zero counts as one byte, so the loop cannot step
        // over the end.
        const i32 step = IsDBCSLeadByteEx(page, static_cast<u8>(text[n])) && text[n + 1] ? 2 : 1;
        if (n + step > MESSAGE_TEXT_MAX) break;
        n += step;
    }
    std::memcpy(to, text, static_cast<std::size_t>(n));
    to[n] = 0;
    return n;
}
