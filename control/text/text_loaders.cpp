/*
 * Fills the text tables from database rows, keeping only the column of the current code page. Two
 * ways lead in: unit names are written into rows that already carry their ids, while research
 * names, upgrade names and messages are stored by row number and counted. Both end in
 * Copy_Text_Column, which cuts the text so that it ends inside its field. Size and row number are
 * checked before anything is written.
 */
#include <cstring>

#include "control/text/text_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/le_bytes.h"
#include "engine/base/game_services.h"
#include "engine/text/font.h"
#include "platform/codepage.h"

TextRow ResearchNameList[RESEARCH_NAME_ROWS] = {};
TextRow UpgradeNameList[UPGRADE_NAME_ROWS] = {};
TextRow errorMsgList[ERROR_MSG_ROWS] = {};
i32 ResearchNameCount = 0;
i32 UpgradeNameCount = 0;
i32 ErrorMsgCount = 0;

namespace {

constexpr i32 TEXT_SIZE_FAULT = 898812732;
constexpr i32 UNKNOWN_UNIT_FAULT = 9819723;
constexpr i32 MESSAGE_SIZE_FAULT = 5465325;
constexpr i32 MESSAGE_ROW_FAULT = 98743214;
constexpr i32 RESEARCH_ROW_FAULT = 98743215;
constexpr i32 UPGRADE_ROW_FAULT = 98743216;

// The chosen column's 35 bytes, ended within them: a text the database fills
// to the end shows its first 34 bytes, or 33 when the 34th begins a
// double-byte character, and no reader runs on into the next row.
void Copy_Text_Column(TextRow* row, const u8* record) {
    std::memcpy(row->text, Text_Row_Text(record), TEXT_SIZE);
    Cut_Text_Field(row->text, TEXT_SIZE);
}

// Row i of a row-numbered table; row 0 empties the table, as a new pass over
// the database begins with it.
void Store_Text_Row(TextRow* table, i32 capacity, i32* count, i32 i, const u8* record) {
    if (i == 0) {
        std::memset(table, 0, sizeof(TextRow) * static_cast<std::size_t>(capacity));
        *count = 0;
    }
    // Nothing sorts the rows here: the binary search over these tables relies on the database
    // giving ascending ids.
    table[i].id = Peek_I32(record);
    Copy_Text_Column(&table[i], record);
    // The count is the highest stored row plus one, so rows 0, 1 and 2 give 3.
    if (i >= *count) *count = i + 1;
}

i32 Add_Name_Row(TextRow* table, i32 capacity, i32* count, const char* tableName, i32 fault, i32 i,
                 const u8* record, i32 size) {
    // Checked before the store, since row 0 would already wipe the table there.
    if (size != TEXT_ROW_SIZE)
        Report_System_Error(TEXT_SIZE_FAULT, "not Matched Size[%d,%d] in AddResearchName\n",
                            TEXT_ROW_SIZE, size);
    if (i < 0 || i >= capacity)
        Report_System_Error(fault, "%s Maximum Count = %d, Current Index = %d\n", tableName,
                            capacity, i);
    Store_Text_Row(table, capacity, count, i, record);
    return 1;
}

}  // namespace

// Walks from the start, because only the bytes before it tell whether a byte begins a character or
// ends one. With size 5 and a lead byte at 3, 3 + 2 exceeds 4, so the text ends at 3. Size must be
// at least 1, as the terminator is written in any case.
void Cut_Text_Field(char* text, i32 size) {
    const UINT codePage = static_cast<UINT>(Get_Code_Page());
    i32 at = 0;
    while (at < size - 1 && text[at]) {
        const i32 bytes = IsDBCSLeadByteEx(codePage, static_cast<u8>(text[at])) ? 2 : 1;
        // A lead byte whose trail is the terminator or lies past the field.
        if (at + bytes > size - 1 || (bytes == 2 && text[at + 1] == 0)) break;
        at += bytes;
    }
    text[at] = 0;
}

i32 AddUnitName(const u8* record, i32 size) {
    if (size != TEXT_ROW_SIZE)
        Report_System_Error(TEXT_SIZE_FAULT, "not Matched Size[%d,%d] in AddUnitName\n",
                            TEXT_ROW_SIZE, size);
    const i32 id = Peek_I32(record);
    // The closing row is left out of the search. The cast only undoes the finder's const;
    // UnitNameList itself is writable.
    auto* row = const_cast<TextRow*>(TextTable_Find(UnitNameList, UNIT_NAME_ROWS - 1, id));
    if (!row) Report_System_Error(UNKNOWN_UNIT_FAULT, "Cannot Find Unit in [%d] AddUnitName\n", id);
    Copy_Text_Column(row, record);
    return 1;
}

i32 AddResearchName(i32 i, const u8* record, i32 size) {
    return Add_Name_Row(ResearchNameList, RESEARCH_NAME_ROWS, &ResearchNameCount,
                        "ResearchNameList", RESEARCH_ROW_FAULT, i, record, size);
}

// Fills the upgrade names, with a count and a fault number of their own.
i32 AddResearchName2(i32 i, const u8* record, i32 size) {
    return Add_Name_Row(UpgradeNameList, UPGRADE_NAME_ROWS, &UpgradeNameCount, "UpgradeNameList",
                        UPGRADE_ROW_FAULT, i, record, size);
}

i32 AddErrorMsgList(i32 i, const u8* record, i32 size) {
    // The checks are repeated here and not shared with Add_Name_Row because messages have their
    // own fault numbers.
    if (size != TEXT_ROW_SIZE)
        Report_System_Error(MESSAGE_SIZE_FAULT, "not Matched Size[%d,%d] in AddErrorMsgList\n",
                            TEXT_ROW_SIZE, size);
    if (i < 0 || i >= ERROR_MSG_ROWS)
        Report_System_Error(MESSAGE_ROW_FAULT,
                            "errorMsgList Maximum Count = %d, Current Index = %d\n", ERROR_MSG_ROWS,
                            i);
    Store_Text_Row(errorMsgList, ERROR_MSG_ROWS, &ErrorMsgCount, i, record);
    return 1;
}
