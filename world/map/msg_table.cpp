/*
 * Reads length-prefixed message records from a map file into a linked list, finds them by id and
 * breaks their text into screen lines. MsgTable_Replace starts the global table anew with the
 * header record, and MsgTable_ReadRecords appends to the end of the table it is given. The table
 * owns its records and their texts, so a record found by id is valid only until the table is
 * cleared or released. A failed read comes back as 0 or null, and records already linked stay in
 * the list.
 */
#include "world/map/msg_table.h"

#include <cstring>

#include "core/shell/fatal_error.h"
#include "engine/memory/game_alloc.h"
#include "world/map/map_read.h"

MsgTable* Map_Msg_Table;
MapMessageHooks Map_Message_Hooks;

namespace {

constexpr i32 MESSAGE_BUFFER = 496;
constexpr i32 MESSAGE_LINE_MAX = 256;
constexpr i32 MESSAGE_BREAK_AFTER = 50;

// A text may be null here, either because its length was 0 or because the read failed before
// reaching it.
void Free_Record(MsgRecord* r) {
    Game_Delete(r->text1);
    Game_Delete(r->text2);
    Game_Delete(r->text3);
    Game_Delete(r);
}

// One length-prefixed text. The block keeps a zero after the stored bytes,
// so a text stored without its own terminator still ends.
i32 Read_Text(FileHandle file, i32* length, char** text) {
    if (!Read_I32(file, length)) return 0;
    // The length comes from the file, so it is checked against the limit and the bytes left before
    // it sizes an allocation.
    if (*length < 0 || *length > MAX_MESSAGE_TEXT || *length > Bytes_Left(file)) return 0;
    // An empty text allocates nothing and leaves the pointer null.
    if (*length == 0) return 1;
    *text = static_cast<char*>(Game_New(static_cast<u32>(*length) + 1));
    if (!*text) return 0;
    if (Read_File(file, *text, static_cast<u32>(*length)) != 1) return 0;
    (*text)[*length] = '\0';
    return 1;
}

// A record after its id; null when a read fails.
MsgRecord* Read_Record_Body(FileHandle file, i32 id) {
    auto* r = static_cast<MsgRecord*>(Game_New(sizeof(MsgRecord)));
    if (!r) return nullptr;
    // Zeroed first, so that a half-read record can be freed and next ends the list.
    std::memset(r, 0, sizeof *r);
    r->id = id;
    if (Read_Text(file, &r->length1, &r->text1) && Read_Text(file, &r->length2, &r->text2) &&
        Read_Text(file, &r->length3, &r->text3))
        return r;
    Free_Record(r);
    return nullptr;
}

MsgTable* New_Table() {
    auto* t = static_cast<MsgTable*>(Game_New(sizeof(MsgTable)));
    if (t) {
        t->count = 0;
        t->first = nullptr;
    }
    return t;
}

// The line is copied because it has no terminator of its own within the text. The length must not
// exceed MESSAGE_LINE_MAX.
void Show_Line(const char* start, i32 length) {
    char line[MESSAGE_LINE_MAX + 1];
    std::memcpy(line, start, static_cast<std::size_t>(length));
    line[length] = '\0';
    if (Map_Message_Hooks.showMessageText) Map_Message_Hooks.showMessageText(line, 255);
}

}  // namespace

MsgTable* MsgTable_Load(FileHandle file, i32* whole) {
    MsgTable* t = New_Table();
    i32 read = 0;
    if (t) {
        i32 id = 0;
        read = Read_I32(file, &id);
        // An id of -1 means no record and is not a failure: the table stays empty and read stays
        // 1.
        if (read && id != -1) {
            t->first = Read_Record_Body(file, id);
            t->count = t->first ? 1 : 0;
            read = t->count;
        }
    }
    if (whole) *whole = read;
    return t;
}

i32 MsgTable_ReadRecords(MsgTable* table, FileHandle file, i32 checking) {
    i32 count = 0;
    if (!Read_I32(file, &count) || count == -1) return 1;
    if (count < 1) {
        if (checking) return 0;
        System_Error(2053050);
    }
    if (count > MAX_MAP_MESSAGES) return 0;
    // Tail points at the link to fill, so an empty list needs no special case.
    MsgRecord** tail = &table->first;
    while (*tail) tail = &(*tail)->next;
    for (i32 i = 0; i < count; ++i) {
        i32 id = 0;
        if (!Read_I32(file, &id)) return 0;
        MsgRecord* r = Read_Record_Body(file, id);
        if (!r) return 0;
        *tail = r;
        // Each record is linked as soon as it is read, so after a later failure the table still
        // owns it and frees it.
        tail = &r->next;
    }
    return 1;
}

MsgRecord* MsgTable_FindById(MsgTable* table, i32 id) {
    for (MsgRecord* r = table ? table->first : nullptr; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

void MsgTable_Clear(MsgTable* table) {
    MsgRecord* r = table->first;
    while (r) {
        // The link is read before the record that holds it is freed.
        MsgRecord* next = r->next;
        Free_Record(r);
        r = next;
    }
    table->first = nullptr;
    table->count = 0;
}

void MsgTable_Release() {
    if (!Map_Msg_Table) return;
    MsgTable_Clear(Map_Msg_Table);
    Game_Delete(Map_Msg_Table);
    Map_Msg_Table = nullptr;
}

i32 MsgTable_Free() {
    MsgTable_Release();
    return 1;
}

i32 MsgTable_Replace(FileHandle file) {
    MsgTable_Release();
    i32 whole = 0;
    // The old table is gone by now, so after a failed read the global one is empty or null.
    Map_Msg_Table = MsgTable_Load(file, &whole);
    return whole;
}

i32 Show_Map_Message(i32 id) {
    MsgRecord* r = MsgTable_FindById(Map_Msg_Table, id);
    if (!r) return 1;
    // A known id with an empty text ends here, while an unknown id was passed over quietly above.
    if (!r->text3) System_Error(759999);
    char text[MESSAGE_BUFFER];
    std::strncpy(text, r->text3, MESSAGE_BUFFER - 1);
    // strncpy writes no terminator when the text fills the space.
    text[MESSAGE_BUFFER - 1] = '\0';

    const char* line = text;
    i32 j = 0;
    for (;;) {
        const char c = line[j];
        if (c == '\0') {
            Show_Line(line, j);
            return 1;
        }
        if (c == '\n') {
            // A carriage return before the line feed is dropped; the test on j keeps the look back
            // inside the line.
            Show_Line(line, j > 0 && line[j - 1] == '\r' ? j - 1 : j);
            line += j + 1;
            j = 0;
        } else if ((c == ' ' && j > MESSAGE_BREAK_AFTER) || j == MESSAGE_LINE_MAX) {
            // The blank, or the character past a full line, leads the next.
            Show_Line(line, j);
            // No character is skipped. The scan still moves on, as a blank breaks a line only from
            // index 51.
            line += j;
            j = 0;
        } else {
            ++j;
        }
    }
}
