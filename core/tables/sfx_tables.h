// Which screen-effect row list a weapon, bullet, hit case, effect code or
// unit kind uses, and the save form of such a reference. The rows and the
// tables' contents belong to the effects library, which fills these tables
// at start-up; until then every lookup finds nothing.
#pragma once

#include "platform/types.h"

struct SFXDef;

// One entry of a keyed table; a table ends with a key of 0.
struct SFXKeyedRow {
    i32 key;
    const SFXDef* column[2];
};

constexpr i32 SFX_TABLES = 11;
constexpr i32 SFX_SCENARIO_ROWS = 7;
constexpr i32 SFX_SCENARIO_COLUMNS = 6;

struct SFXTables {
    // By table number: 1..3 weapons, 4..6 bullets, 10 effect codes, 11 unit
    // kinds; null for an empty table.
    const SFXKeyedRow* keyed[SFX_TABLES + 1];
    // Hit effects of tables 7, 8 and 9.
    const SFXDef* scenario[3][SFX_SCENARIO_ROWS][SFX_SCENARIO_COLUMNS];
};
extern SFXTables SFX_Tables;

// The current substitute of a shared default row list; empty, every list
// stands for itself.
extern const SFXDef* (*SFX_Substitute_Hook)(const SFXDef* list);

// Bullets (ids 3001..3140, 3201..3326, 3401..3946) with column 0 or 1,
// weapons (2001..2140, 2201..2326, 2401..2946) with column 2.
const SFXDef* GetSFXDefById(i32 id, i32 column);
const SFXDef* GetSFXDefByScenario(i32 row, i32 column, i32 table);
const SFXDef* GetSFXDefByCode(i32 code);
const SFXDef* GetSFXDefByUnitId(i32 id);
// The (table, key, column) a list is saved as; a list in no table is fatal.
void GetIndexByScenario(const SFXDef* list, i32* table, i32* key, i32* column);
// The list a saved triple names; one that names none is fatal.
const SFXDef* GetScenarioByIndex(i32 table, i32 key, i32 column);
