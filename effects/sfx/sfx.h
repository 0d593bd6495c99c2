// A screen effect instance: walks a row list on the scheduler, starting one
// effect object per row after the row's delay. It draws nothing itself; it
// lives until its list ends, its owner dies or the game ends.
#pragma once

#include "effects/sfx/sfx_def.h"
#include "platform/types.h"

class SaveLoadManager;
struct Task;

constexpr u32 SFX_REF_START = 99990300;
constexpr u32 SFX_REF_START_TIMED = 99990301;
constexpr u32 SFX_REF_END = 99990302;
constexpr i32 SFX_JOB_ID = 5000;

class SFX {
  public:
    // An empty instance for the loader: it takes no table slot.
    SFX() = default;
    // An instance in the lowest free table slot; fatal when the table is full.
    SFX(const SFXDef* rows, K2Object* owner, u32 position, u16 z);
    ~SFX();
    SFX(const SFX&) = delete;
    SFX& operator=(const SFX&) = delete;

    // Runs the current row and every following row of delay 0; 1 while rows
    // remain, 0 when the list or the owner has ended.
    i32 Process();
    i32 SL(SaveLoadManager* s);

    K2Object* owner = nullptr;
    const SFXDef* list = nullptr;
    i32 row = 0;
    u32 position = 0;
    u16 z = 0;
    i16 slot = -1;
    i32 firstDelay = 0;
};

// Job 5000: one instance's rows at their due ticks.
i32 SFXJob(Task* task);

void Create_SFX(const SFXDef* list, K2Object* owner);
void Create_SFX_At(const SFXDef* list, u32 position, i32 z);
void Create_SFX_AtTimed(const SFXDef* list, u32 position, i32 z, i32 firstDelay);
void Create_SFX_Timed(const SFXDef* list, K2Object* owner, i32 firstDelay);

// The start record of a list's row with no owner at the map origin: the
// row's place, owner class, loop type and value, and its per-tick changes
// over Time_Value (all 0 for a SFX_LOOP_DIE row, and for a zero duration
// rather than a division by zero).
SFXStartInfo SFX_Row_Record(const SFXDef* list, i32 row);

// The number of rows before a list's end row.
i32 SFX_List_Length(const SFXDef* list);
