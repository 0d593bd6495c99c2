// The registry of definitions: one table of definition pointers per
// category (id / 1000), indexed by id % 1000.
#pragma once

#include "core/defs/object_def.h"
#include "platform/types.h"

constexpr i32 DEF_CATEGORY_COUNT = 41;

// The slots of a category, 0 for a category without a table.
i32 Definition_Capacity(i32 category);

// Creates the record object of the id's category from the row and registers
// it: 1, or 0 when the row is missing, the id is not a 16-bit id, the
// category has no class, or the size is not the class's row size.
i32 Create_Definition(i32 id, const void* row, i32 size);
// 0 for a category without a table; a slot beyond the capacity is fatal.
i32 Register_Definition(i32 id, ObjectDef* definition);
// Never null: a missing definition stops the program with a fatal report.
ObjectDef* Load_Definition(u16 id);
// The registered definition of the id, or null; never a fatal report.
ObjectDef* Find_Definition(i32 id);
// 1 when the id names a registered unit or structure definition: the only
// kinds a unit may be made of.
i32 Is_Unit_Definition(i32 id);
// Empties every slot; the objects are not freed.
void Clear_Definitions();
