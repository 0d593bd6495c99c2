/*
 * Finds effect row lists by id, code or hit case, and turns a list into a (table, key, column)
 * triple for saving and back again. The GetSFXDef lookups return null when nothing matches and
 * pass what they find through the substitute hook. GetIndexByScenario and GetScenarioByIndex work
 * on the lists as stored, without the hook, and treat a failed search as fatal. These two must
 * keep the same numbering: 1 to 6 and 10 to 11 are keyed tables, 7 to 9 the scenario tables.
 */
#include "core/tables/sfx_tables.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"

SFXTables SFX_Tables;
const SFXDef* (*SFX_Substitute_Hook)(const SFXDef* list) = nullptr;

namespace {

constexpr i32 CODE_TABLE = 10;
constexpr i32 UNIT_TABLE = 11;

const SFXDef* Substitute(const SFXDef* list) {
    // The hook is not called for a null list, so it need not handle one.
    return list && SFX_Substitute_Hook ? SFX_Substitute_Hook(list) : list;
}

const SFXKeyedRow* Find_Key(i32 table, i32 key) {
    // A null table counts as empty. The row with key 0 ends the walk before it is compared, so key
    // 0 cannot be found.
    for (const SFXKeyedRow* row = SFX_Tables.keyed[table]; row && row->key != 0; ++row)
        if (row->key == key) return row;
    return nullptr;
}

// The table of an id in the three ranges above base (exclusive) of a kind.
i32 Range_Table(i32 id, i32 base, i32 firstTable) {
    // With base 3000 and firstTable 4, id 3140 gives table 4, 3201 gives 5 and 3946 gives 6. Id
    // 3150 falls in a gap and gives 0, which the caller takes as no table.
    if (id > base && id <= base + 140) return firstTable;
    if (id > base + 200 && id <= base + 326) return firstTable + 1;
    if (id > base + 400 && id <= base + 946) return firstTable + 2;
    return 0;
}

// Callers have no return after this call, so System_Error_Msg must not come back.
[[noreturn]] void Fatal_Text(i32 code, const char* text) {
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "%s", text);
    System_Error_Msg(code);
}

}  // namespace

const SFXDef* GetSFXDefById(i32 id, i32 column) {
    i32 table = 0;
    i32 use = 0;
    if (column == 0 || column == 1) {
        table = Range_Table(id, 3000, 4);
        use = column;
    } else if (column == 2) {
        // Column 2 selects the weapon ranges and is not an index into the row; use stays 0.
        table = Range_Table(id, 2000, 1);
    }
    if (table == 0) return nullptr;
    const SFXKeyedRow* row = Find_Key(table, id);
    return row ? Substitute(row->column[use]) : nullptr;
}

const SFXDef* GetSFXDefByScenario(i32 row, i32 column, i32 table) {
    if (table < 1 || table > 3 || row < 0 || row >= SFX_SCENARIO_ROWS || column < 0 ||
        column == 255)
        return nullptr;
    if (table == 3) {
        // Table 3 accepts a column given as a single bit and turns it into the bit's position, so
        // 8 becomes 3. The values 0, 3 and 5 match no case and are used as they are.
        switch (column) {
            case 1:
                column = 0;
                break;
            case 2:
                column = 1;
                break;
            case 4:
                column = 2;
                break;
            case 8:
                column = 3;
                break;
            case 16:
                column = 4;
                break;
            case 32:
                column = 5;
                break;
            default:
                if (column > 5) return nullptr;
        }
    } else if (column >= SFX_SCENARIO_COLUMNS) {
        return nullptr;
    }
    // Tables count from 1 here, while a saved triple calls the same three 7 to 9.
    return Substitute(SFX_Tables.scenario[table - 1][row][column]);
}

const SFXDef* GetSFXDefByCode(i32 code) {
    const SFXKeyedRow* row = Find_Key(CODE_TABLE, code);
    return row ? Substitute(row->column[0]) : nullptr;
}

const SFXDef* GetSFXDefByUnitId(i32 id) {
    const SFXKeyedRow* row = Find_Key(UNIT_TABLE, id);
    return row ? Substitute(row->column[0]) : nullptr;
}

// When a list stands in several places, the first one found is saved, and reading that triple back
// still gives the same list.
void GetIndexByScenario(const SFXDef* list, i32* table, i32* key, i32* column) {
    for (i32 t = 1; t <= 6; ++t) {
        for (const SFXKeyedRow* row = SFX_Tables.keyed[t]; row && row->key != 0; ++row) {
            // Tables 1 to 3 are searched in column 0, the one GetSFXDefById reads from them;
            // tables 4 to 6 use both.
            for (i32 c = 0; c < (t <= 3 ? 1 : 2); ++c) {
                if (row->column[c] != list) continue;
                *table = t;
                *key = row->key;
                *column = c;
                return;
            }
        }
    }
    for (i32 t = 0; t < 3; ++t)
        for (i32 r = 0; r < SFX_SCENARIO_ROWS; ++r)
            for (i32 c = 0; c < SFX_SCENARIO_COLUMNS; ++c)
                if (SFX_Tables.scenario[t][r][c] == list) {
                    *table = t + 7;
                    *key = r;
                    *column = c;
                    return;
                }
    // The key is saved one lower than it stands in the table, so 5 is saved as 4, and
    // GetScenarioByIndex adds the 1 back.
    for (i32 t : {CODE_TABLE, UNIT_TABLE})
        for (const SFXKeyedRow* row = SFX_Tables.keyed[t]; row && row->key != 0; ++row)
            if (row->column[0] == list) {
                *table = t;
                *key = row->key - 1;
                *column = 0;
                return;
            }
    Fatal_Text(891231, "GetIndexByScenario ERROR");
}

const SFXDef* GetScenarioByIndex(i32 table, i32 key, i32 column) {
    static constexpr const char* KEYED_ERRORS[7] = {nullptr,
                                                    "GetScenarioByIndex ERROR0",
                                                    "GetScenarioByIndex ERROR1",
                                                    "GetScenarioByIndex ERROR2",
                                                    "GetScenarioByIndex ERROR4",
                                                    "GetScenarioByIndex ERROR5",
                                                    "GetScenarioByIndex ERROR6"};
    if (table >= 1 && table <= 6) {
        const SFXKeyedRow* row = Find_Key(table, key);
        // A saved column outside the row is as broken as a missing key.
        if (!row || column < 0 || column > 1) Fatal_Text(621823, KEYED_ERRORS[table]);
        return row->column[column];
    }
    if (table >= 7 && table <= 9) {
        if (key < 0 || key >= SFX_SCENARIO_ROWS || column < 0 || column >= SFX_SCENARIO_COLUMNS)
            Fatal_Text(21532, "GetScenarioByIndex ERROR7");
        return SFX_Tables.scenario[table - 7][key][column];
    }
    if (table == CODE_TABLE || table == UNIT_TABLE) {
        // The test keeps key + 1 from overflowing, which is undefined for a signed integer;
        // INT32_MAX is handled as a missing key.
        const SFXKeyedRow* row = key < INT32_MAX ? Find_Key(table, key + 1) : nullptr;
        if (!row) {
            if (table == CODE_TABLE) Fatal_Text(621823, "GetScenarioByIndex ERROR8");
            Fatal_Text(3245345, "GetScenarioByIndex ERROR9");
        }
        return row->column[0];
    }
    Fatal_Text(21532, "GetScenarioByIndex ERROR7");
}
