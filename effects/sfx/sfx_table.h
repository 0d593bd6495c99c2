// The table of live screen effect instances: 800 slots (one more allocated),
// the lowest free slot taken first, and its place in the saved game.
#pragma once

#include "platform/types.h"

class SFX;
class SaveLoadManager;

constexpr i32 SFX_TABLE_CAPACITY = 800;

extern SFX** SFX_Table;
extern i32 SFX_Table_Count;

void StartSFXTable();
void FreeSFXTable();
void ResetSFXTable();
void FlushSFXTable();
i32 SLSFXTable(SaveLoadManager* s);

i32 NewSFXInstance(SFX* instance);
void FreeSFXInstance(i32 slot);
// The instance in a slot; null for an empty or impossible slot.
SFX* SFX_At(i32 slot);
