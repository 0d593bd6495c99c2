/*
 * Keeps pointers to the live effect instances in a fixed array, with a count that must match the
 * number of filled slots. StartSFXTable has to run before instances are added; an instance is then
 * known by its slot number.
 */
#include "effects/sfx/sfx_table.h"

#include <new>

#include "effects/sfx/sfx.h"
#include "engine/base/game_services.h"

SFX** SFX_Table = nullptr;
i32 SFX_Table_Count = 0;

void StartSFXTable() {
    if (SFX_Table) Report_System_Error(351236, "StartSFXTable ERROR0");
    // The trailing () zeroes the array, and a null entry is what marks a slot as free.
    SFX_Table = new (std::nothrow) SFX*[SFX_TABLE_CAPACITY + 1]();
    if (!SFX_Table) Report_System_Error(391236, "StartSFXTable ERROR1");
    SFX_Table_Count = 0;
}

void FreeSFXTable() {
    delete[] SFX_Table;
    SFX_Table = nullptr;
    SFX_Table_Count = 0;
}

// Forgets the instances without deleting them; FlushSFXTable is the one that deletes.
void ResetSFXTable() {
    if (!SFX_Table) Report_System_Error(8721361, "ResetSFXTable ERROR0");
    for (i32 i = 0; i <= SFX_TABLE_CAPACITY; ++i) SFX_Table[i] = nullptr;
    SFX_Table_Count = 0;
}

void FlushSFXTable() {
    if (!SFX_Table) Report_System_Error(570400, "FlushSFXTable ERROR0");
    // Copied before the loop, because FreeSFXInstance lowers SFX_Table_Count if it is called while
    // instances are being deleted.
    const i32 count = SFX_Table_Count;
    i32 deleted = 0;
    for (i32 i = 0; i < SFX_TABLE_CAPACITY; ++i) {
        if (!SFX_Table[i]) continue;
        delete SFX_Table[i];
        ++deleted;
    }
    if (deleted != count)
        Report_System_Error(7132706, "FlushSFXTable ERROR1 %d, %d.\n", count, deleted);
    SFX_Table_Count = 0;
}

// Returns the slot taken: with 0, 1 and 3 filled, the new instance gets 2.
i32 NewSFXInstance(SFX* instance) {
    if (!SFX_Table || SFX_Table_Count == SFX_TABLE_CAPACITY) Report_System_Error(115739, "NewSFXInstance ERROR0");
    for (i32 i = 0; i < SFX_TABLE_CAPACITY; ++i) {
        if (SFX_Table[i]) continue;
        SFX_Table[i] = instance;
        ++SFX_Table_Count;
        return i;
    }
    Report_System_Error(115739, "NewSFXInstance ERROR0");
}

// Empties the slot but does not delete the instance. A slot already empty is ignored, so the count
// is not lowered twice.
void FreeSFXInstance(i32 slot) {
    if (slot < 0 || slot >= SFX_TABLE_CAPACITY || !SFX_Table[slot]) return;
    SFX_Table[slot] = nullptr;
    --SFX_Table_Count;
}

SFX* SFX_At(i32 slot) {
    if (!SFX_Table || slot < 0 || slot >= SFX_TABLE_CAPACITY) return nullptr;
    return SFX_Table[slot];
}
