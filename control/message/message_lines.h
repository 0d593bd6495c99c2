// The battle's on-screen message lines: up to five short notices near the
// top left of the view that fade after some seconds. Any thread may post;
// ageing, removal and drawing belong to the main thread.
//
// Every access to the lines holds the message-line lock. A post from the
// main thread does all of its work at once. A post from another thread (the
// network's chat and notices) only changes the lines under the lock: the
// main thread's next post, ageing step or drawing of the lines then plays
// the notice sound, counts the refresh and, when the lines were empty,
// starts the ageing job (12 ticks from then).
#pragma once

#include <mutex>

#include "platform/types.h"

class SaveLoadManager;
struct Task;

// The owner byte of a system notice (yellow); others take their team's
// colour.
constexpr u8 MESSAGE_OWNER_SYSTEM = 255;

constexpr i32 MESSAGE_LINE_COUNT = 5;
constexpr i32 MESSAGE_TEXT_MAX = 256;
// Ageing steps of a line posted by text, and of one posted by number or
// renewed.
constexpr u8 MESSAGE_LIFE_TEXT = 7;
constexpr u8 MESSAGE_LIFE_FULL = 10;
// Job id of the ageing job in the saved task ring.
constexpr i32 JOB_MESSAGE_LINE_AGE = 9006;
// Saved bytes of one line and of the five.
constexpr u32 MESSAGE_LINE_BYTES = 261;
constexpr u32 MESSAGE_LINES_BYTES = MESSAGE_LINE_BYTES * MESSAGE_LINE_COUNT;

struct MessageLine {
    u8 reserved;
    u8 inUse;
    u8 life;
    char text[MESSAGE_TEXT_MAX + 1];
    u8 owner;
};
static_assert(sizeof(MessageLine) == MESSAGE_LINE_BYTES, "a message line is saved whole");

// The module state, in its saved order (the chat-entry bytes are kept and
// saved, though nothing here sets the typing flag).
struct MessageLineState {
    u8 chatTyping;
    u8 chatSendRequest;
    u8 chatLineIndex;
    u32 rectMin;
    u32 rectMax;
    u8 activeCount;
    MessageLine lines[MESSAGE_LINE_COUNT];
};
extern MessageLineState Message_Lines;
// Tells the batched drawing to render the lines again.
extern i32 Message_Lines_Changed;
// Guards Message_Lines and the message surface.
extern std::recursive_mutex Message_Line_Lock;

// Screen position of line i (0..4).
constexpr i32 MESSAGE_LINE_X = 20;
constexpr i32 MESSAGE_LINE_Y = 100;
constexpr i32 MESSAGE_LINE_STEP = 12;
constexpr i32 MESSAGE_LINE_ROWS = 11;
u32 Message_Line_Position(i32 i);

// Posts a literal text (cut to 256 bytes); the index of the line used.
i32 ShowMessageText(const char* text, u8 owner);
// Posts the message table's text of the id, "%s %s" after a prefix when one
// is given; a repeat of a shown line only renews it. The line's index, or 0.
i32 ShowMessageById(i32 id, const char* prefix = nullptr);
// A message for team n: plainly for the local team, else only to its allies
// in the team mode, prefixed by the player's name; 0 when nothing is shown.
i32 ShowMessageToPlayer(i32 team, i32 id);

// Removes line n and scrolls the lines below it up.
void RemoveMessageLine(i32 n);
// The ageing job: every 60 ticks while a line is in use.
i32 MessageLine_Age(Task* task);
// Empties every line, the chat bytes and the saved rectangle.
void ResetMessageLines();
// The lines inside the refresh box.
void DrawMessageLines(u32 min, u32 max);
i32 SLMessageLineVar(SaveLoadManager* s);

// Makes the calling thread the one whose posts do their whole work (the
// installation and the game reset run on it).
void MessageLines_Set_Main_Thread();
// The main thread's share of what other threads posted: the sound, the
// refresh and the start of the ageing job.
void MessageLines_Main_Step();

// Copies text into a buffer of 257 bytes, cut to 256 bytes at a character
// boundary of the current code page; the bytes copied.
i32 Copy_Message_Text(char* to, const char* text);

void Install_Message_Lines();
