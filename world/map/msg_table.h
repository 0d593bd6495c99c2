// The map's message table: the title and briefing record of the header and
// the messages of the trigger block, one list in file order.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"

struct MsgRecord {
    i32 id;  // -1: no record
    i32 length1;
    char* text1;
    i32 length2;
    char* text2;  // the header record's briefing
    i32 length3;
    char* text3;  // the header record's title; a trigger message's text
    MsgRecord* next;
};

struct MsgTable {
    i32 count;
    MsgRecord* first;
};

extern MsgTable* Map_Msg_Table;

// More than a map's triggers can show, and longer than any briefing: a
// section or a text beyond them is refused, so a file cannot fill the heap.
constexpr i32 MAX_MAP_MESSAGES = 512;
constexpr i32 MAX_MESSAGE_TEXT = 8192;

// A table holding the file's header record (count 1), or an empty one (count
// 0) for id -1 or a failed read; `whole` (when given) tells which of the two
// it was: 0 when a read failed. Null only when memory runs out.
MsgTable* MsgTable_Load(FileHandle file, i32* whole = nullptr);
// Appends a trigger message section's records. A count of -1, or a failed
// read of the count, adds nothing. A failed read inside a record, a count
// above MAX_MAP_MESSAGES or a text longer than MAX_MESSAGE_TEXT gives 0
// (the records read before it stay). A count of 0 stops the program unless
// checking, where it, and any other count below -1, gives 0.
i32 MsgTable_ReadRecords(MsgTable* table, FileHandle file, i32 checking = 0);
MsgRecord* MsgTable_FindById(MsgTable* table, i32 id);
void MsgTable_Clear(MsgTable* table);
// Clear and free the global table and forget it.
void MsgTable_Release();
i32 MsgTable_Free();
// Replaces the global table by the file's header record: 1, or 0 when the
// record could not be read whole.
i32 MsgTable_Replace(FileHandle file);

// Shows message id's text in the message lines, cut at 495 characters, lines
// broken at line feeds and at a blank after 50 characters. 1.
i32 Show_Map_Message(i32 id);

// The on-screen message lines, above this library; empty, nothing is shown.
struct MapMessageHooks {
    void (*showMessageText)(const char* line, i32 colour) = nullptr;
};
extern MapMessageHooks Map_Message_Hooks;
