// The instance table: every live game object is registered here and known
// everywhere by its instance index. Indexes come from a free-index stack
// (last freed, first reused); a mirror of the table and a used flag per index
// catch memory damage, double registration and double removal.
#pragma once

#include "platform/types.h"

class K2Object;
class SaveLoadManager;
struct Cmd;
struct Task;

constexpr i32 MAX_INSTANCES = 16384;

extern i32 _gMaxInstances;
extern i32 _InstCount;
extern K2Object** InstTbl;
extern K2Object** InstTblMirror;
extern u16* InstFreeStack;
extern i32 InstFreeTop;
extern u8* dbgInstTbl;
// One bit per index (bit i%64 of word i/64), set while the index is in use,
// so that a walk over the live objects skips 64 empty slots at a time.
extern u64* InstUsedBits;

void Start_Inst_Table();
void Reset_Inst_Table();
void Flush_Inst_Table();
void Free_Inst_Table();

i32 New_Instance(K2Object* object);
void RemoveFromInstTbl(i32 index);
K2Object* Index2Ptr(i32 index);
// The first index from `from` on that is in use, -1 when none is: a walk in
// ascending index order that visits only used slots.
i32 Next_Instance_In_Use(i32 from);
// Marks an index used or free, in the used flags and the used bits alike.
void Set_Instance_Used(i32 index, bool used);
// The object a saved instance index names; null when the index is out of
// range or its slot is empty (a bad saved game, never a fatal report).
K2Object* Saved_Instance(i32 index);

void SetCmd2Instance(const Cmd* cmd);
void AddCmd2Instance(const Cmd* cmd);
void PushCmd2Instance(const Cmd* cmd);

void DeleteObjectLater(K2Object* object);
i32 DeleteObjectTask(Task* task);

i32 SaveInstanceTable(SaveLoadManager* s);
i32 LoadInstanceTable(SaveLoadManager* s);
// After a load that failed (or stopped) part-way: each object made so far
// keeps the slot it was made in, and the count and free stack name exactly
// those, so that the game's end deletes them and the next load starts clean.
void InstTbl_LoadFailed();
i32 InstTbl_AfterLoad();
i32 SLInstancePtr(SaveLoadManager* s, K2Object** pointer);

// 1 when every entry equals its mirror (or there is no table): the fatal
// report appends the verdict to its message.
i32 Compare_Inst_Table();
K2Object* FindNextSameKindUnit(i32 index);
