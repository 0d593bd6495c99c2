/*
 * Finds texts by id with one binary search shared by all the tables. Unit names are searched over
 * a fixed number of rows, the others over the rows loaded so far.
 */
#include "control/text/text_tables.h"
#include "core/object/k2object.h"

const TextRow* TextTable_Find(const TextRow* table, i32 count, i32 id) {
    i32 low = 0;
    i32 high = count - 1;
    while (low <= high) {
        // Adding half the distance to low avoids overflow of low + high; 3 and 6 give 4.
        const i32 middle = low + (high - low) / 2;
        if (table[middle].id == id) return &table[middle];
        if (table[middle].id < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

const char* GetUnitName(i32 defId) {
    // The closing row is no name.
    const TextRow* row = TextTable_Find(UnitNameList, UNIT_NAME_ROWS - 1, defId);
    return row ? row->text : nullptr;
}

const char* GetUnitNameOf(K2Object* object) {
    return object ? GetUnitName(object->ID()) : nullptr;
}

// Callers get a usable text for an unknown number too, where the name lookups give null.
const char* GetErrorMsg(i32 id) {
    const TextRow* row = TextTable_Find(errorMsgList, ErrorMsgCount, id);
    return row ? row->text : "";
}

const char* GetResearchName(i32 id) {
    const TextRow* row = TextTable_Find(ResearchNameList, ResearchNameCount, id);
    return row ? row->text : nullptr;
}

const char* GetUpgradeName(i32 id) {
    const TextRow* row = TextTable_Find(UpgradeNameList, UpgradeNameCount, id);
    return row ? row->text : nullptr;
}
