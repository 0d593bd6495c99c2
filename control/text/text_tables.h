// The interface's text tables, filled from the definitions database in the
// language of the current code page and read-only afterwards: object names,
// research and upgrade names, and the message table every screen reads.
#pragma once

#include "core/defs/def_rows.h"
#include "platform/types.h"

class K2Object;

constexpr i32 UNIT_NAME_ROWS = 235;
constexpr i32 RESEARCH_NAME_ROWS = 70;
constexpr i32 UPGRADE_NAME_ROWS = 85;
constexpr i32 ERROR_MSG_ROWS = 621;

struct TextRow {
    i32 id;
    char text[TEXT_SIZE];
};

extern TextRow UnitNameList[UNIT_NAME_ROWS];
extern TextRow ResearchNameList[RESEARCH_NAME_ROWS];
extern TextRow UpgradeNameList[UPGRADE_NAME_ROWS];
extern TextRow errorMsgList[ERROR_MSG_ROWS];
// The rows the database filled in the tables loaded by row number; the
// lookups search these, never the empty rows after them.
extern i32 ResearchNameCount;
extern i32 UpgradeNameCount;
extern i32 ErrorMsgCount;

// The loaders of the database's text rows (id, then one text per code page),
// the text taken from the current code page's column. A row of another size,
// a name for an id the unit-name table lacks and a row number past a table's
// end are fatal reports, as for the database's other rows. Row 0 starts a
// row-numbered table afresh.
i32 AddUnitName(const u8* record, i32 size);
i32 AddResearchName(i32 row, const u8* record, i32 size);
i32 AddResearchName2(i32 row, const u8* record, i32 size);
i32 AddErrorMsgList(i32 row, const u8* record, i32 size);
// Null when the id has no name.
const char* GetUnitName(i32 defId);
const char* GetUnitNameOf(K2Object* object);
// "" when the number has no message.
const char* GetErrorMsg(i32 id);
const char* GetResearchName(i32 id);
const char* GetUpgradeName(i32 id);
// Binary search of the first count rows, ascending by id; null when none has
// the id (always for a count of 0 or less).
const TextRow* TextTable_Find(const TextRow* table, i32 count, i32 id);

// Ends a text read from a fixed field of size bytes within the field, after
// its last whole character: a double-byte character of the running code
// page that the field's end would split is left out.
void Cut_Text_Field(char* text, i32 size);
