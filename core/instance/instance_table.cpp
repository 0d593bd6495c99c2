/*
 * Registers game objects under small indexes, looks them up and hands them commands by index.
 * Start_Inst_Table must run first; it allocates the shared arrays and resets them. New_Instance
 * pops a free index and RemoveFromInstTbl pushes one back, and both change the table, its mirror,
 * the used marks and the count together. At the end Flush_Inst_Table deletes the objects while the
 * arrays still exist, and Free_Inst_Table then releases the arrays.
 */
#include "core/instance/instance_table.h"

#include <bit>
#include <cstring>

#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"

i32 _gMaxInstances = MAX_INSTANCES;
i32 _InstCount = 0;
K2Object** InstTbl = nullptr;
K2Object** InstTblMirror = nullptr;
u16* InstFreeStack = nullptr;
// Position of the stack's top entry, -1 when no index is free. In step with the count it is
// _gMaxInstances - 1 - _InstCount.
i32 InstFreeTop = -1;
u8* dbgInstTbl = nullptr;
// One bit per slot, the same marks as dbgInstTbl, so a scan can pass 64 free slots at a time.
u64* InstUsedBits = nullptr;

namespace {
u32 Table_Bytes() {
    // One entry more than can be handed out; it is zeroed at reset and compared with the mirror
    // too, so a write just past the last slot shows up.
    return static_cast<u32>(_gMaxInstances + 1) * sizeof(K2Object*);
}

u32 Used_Words() {
    // Rounded up to whole words: 130 slots need (130 + 63) / 64 = 3.
    return static_cast<u32>(_gMaxInstances + 63) / 64;
}
}  // namespace

void Start_Inst_Table() {
    if (InstTbl) System_Error(5700);
    if (_gMaxInstances < 128) Report_System_Error(5701, "%d.\n", _gMaxInstances);
    InstTbl = static_cast<K2Object**>(New_Mem_Heap(Table_Bytes()));
    InstTblMirror = static_cast<K2Object**>(New_Mem_Heap(Table_Bytes()));
    if (!InstTbl || !InstTblMirror) Report_System_Error(5702, "%d.\n", _gMaxInstances);
    InstFreeStack = static_cast<u16*>(New_Mem_Heap(static_cast<u32>(_gMaxInstances) * 2));
    if (!InstFreeStack) Report_System_Error(57110, "Start_Inst_Table() - internal error.\n");
    dbgInstTbl = static_cast<u8*>(New_Mem_Heap(static_cast<u32>(_gMaxInstances)));
    if (!dbgInstTbl) Report_System_Error(55555, "Start_Inst_Table, dbgInstTbl AllocError");
    std::memset(dbgInstTbl, 0, static_cast<u32>(_gMaxInstances));
    InstUsedBits = static_cast<u64*>(New_Mem_Heap(Used_Words() * 8));
    if (!InstUsedBits) Report_System_Error(55555, "Start_Inst_Table, InstUsedBits AllocError");
    Reset_Inst_Table();
}

void Reset_Inst_Table() {
    if (!InstTbl) System_Error(5703);
    std::memset(InstTbl, 0, Table_Bytes());
    std::memset(InstTblMirror, 0, Table_Bytes());
    if (!InstFreeStack) System_Error(57130);
    // Filled downwards so that index 0 is on top and goes out first: with 128 slots, entry 0 holds
    // 127 and entry 127 holds 0.
    for (i32 k = 0; k < _gMaxInstances; ++k)
        InstFreeStack[k] = static_cast<u16>(_gMaxInstances - 1 - k);
    InstFreeTop = _gMaxInstances - 1;
    std::memset(dbgInstTbl, 0, static_cast<u32>(_gMaxInstances));
    std::memset(InstUsedBits, 0, Used_Words() * 8);
    _InstCount = 0;
}

void Flush_Inst_Table() {
    if (!InstTbl) System_Error(5704);
    for (i32 i = 0; i <= _gMaxInstances; ++i)
        if (InstTbl[i] != InstTblMirror[i])
            Report_System_Error(281479, "NOT MATCHED INSTANCE TABLE");
    std::memset(InstTblMirror, 0, Table_Bytes());
    // Weapons go last: the other objects may still reach their weapons while
    // they are deleted.
    i32 toDelete = _InstCount;
    i32 deleted = 0;
    for (i32 i = 0; i < _gMaxInstances && deleted < toDelete; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || o->IsWeapon()) continue;
        delete o;
        InstTbl[i] = nullptr;
        ++deleted;
    }
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o) continue;
        delete o;
        InstTbl[i] = nullptr;
        ++deleted;
    }
    if (deleted != toDelete) Report_System_Error(5706, "%d, %d.\n", toDelete, deleted);
    // Nothing in this function lowers _InstCount, so the deletes themselves must have unregistered
    // their objects for it to be 0.
    if (_InstCount != 0) Report_System_Error(5707, "%d.\n", _InstCount);
}

void Free_Inst_Table() {
    Free_Mem(InstTbl);
    Free_Mem(InstTblMirror);
    Free_Mem(InstFreeStack);
    Free_Mem(dbgInstTbl);
    Free_Mem(InstUsedBits);
    // Start_Inst_Table refuses to run while InstTbl is set, so clearing the pointers allows
    // another start.
    InstTbl = InstTblMirror = nullptr;
    InstFreeStack = nullptr;
    dbgInstTbl = nullptr;
    InstUsedBits = nullptr;
    InstFreeTop = -1;
    _InstCount = 0;
}

i32 New_Instance(K2Object* object) {
    if (_InstCount == _gMaxInstances) {
        Report_System_Error(5739, "0x%08X. _InstCount(%d), _gMaxInstances(%d)\n", object->ID(),
                            _InstCount, _gMaxInstances);
    }
    // The last index given back is the first reused, so an index kept after its object is gone may
    // soon name another object.
    i32 i = InstFreeStack[InstFreeTop--];
    if (!dbgInstTbl) Report_System_Error(55555, "!dbgInstTbl, New_Instance()");
    if (i >= _gMaxInstances) Report_System_Error(55555, "i = %d, New_Instance()", i);
    if (dbgInstTbl[i]) Report_System_Error(55555, "dbgInstTbl[%d] already used", i);
    Set_Instance_Used(i, true);
    InstTbl[i] = object;
    InstTblMirror[i] = object;
    ++_InstCount;
    return i;
}

void RemoveFromInstTbl(i32 index) {
    if (index < 0) Report_System_Error(5740, "Invalid INDEX in RemoveFromInstTbl(%d)\n", index);
    // Checked before the index goes back on the stack, so a bad removal
    // cannot leave a stale index to be handed out.
    if (!dbgInstTbl) Report_System_Error(55555, "!dbgInstTbl, RemoveInstanceFromInstTbl()");
    if (index >= _gMaxInstances)
        Report_System_Error(55555, "i = %d, RemoveInstanceFromInstTbl()", index);
    if (!dbgInstTbl[index])
        Report_System_Error(55555, "dbgInstTbl[%d] RemoveInstanceFromInstTbl", index);
    InstFreeStack[++InstFreeTop] = static_cast<u16>(index);
    Set_Instance_Used(index, false);
    InstTbl[index] = nullptr;
    InstTblMirror[index] = nullptr;
    --_InstCount;
}

K2Object* Index2Ptr(i32 index) {
    if (index < 0 || index >= _gMaxInstances)
        Report_System_Error(35462452, "index Error %s %d", "Instance", 807);
    return InstTbl[index];
}

i32 Next_Instance_In_Use(i32 from) {
    if (!InstUsedBits || from < 0 || from >= _gMaxInstances) return -1;
    u32 k = static_cast<u32>(from) / 64;
    // Drops the bits below from but keeps from itself: 70 gives word 1 with bits 6 to 63. A loop
    // over the instances must therefore go on from the result plus 1.
    u64 bits = InstUsedBits[k] & (~0ull << (from % 64));
    while (!bits) {
        if (++k == Used_Words()) return -1;
        bits = InstUsedBits[k];
    }
    return static_cast<i32>(k * 64 + static_cast<u32>(std::countr_zero(bits)));
}

// Updates both used marks together and does not check the index, so callers must pass one in
// range.
void Set_Instance_Used(i32 index, bool used) {
    dbgInstTbl[index] = used ? 1 : 0;
    const u64 bit = 1ull << (index % 64);
    if (used)
        InstUsedBits[index / 64] |= bit;
    else
        InstUsedBits[index / 64] &= ~bit;
}

// Unlike Index2Ptr, answers null for an index out of range or before the table exists, with no
// fatal report.
K2Object* Saved_Instance(i32 index) {
    if (!InstTbl || index < 0 || index >= _gMaxInstances) return nullptr;
    return InstTbl[index];
}

i32 Compare_Inst_Table() {
    if (!InstTbl || !InstTblMirror) return 1;
    for (i32 i = 0; i <= _gMaxInstances; ++i)
        if (InstTbl[i] != InstTblMirror[i]) return 0;
    return 1;
}

K2Object* FindNextSameKindUnit(i32 index) {
    K2Object* self = Index2Ptr(index);
    if (!self) return nullptr;
    // Starts after the given slot and wraps round, so repeated calls go through a team's like
    // units in turn: with 128 slots, 126 is followed by 127, then 0. Coming back to index ends the
    // search, so the object never finds itself.
    for (i32 i = (index + 1) % _gMaxInstances; i != index; i = (i + 1) % _gMaxInstances) {
        K2Object* o = InstTbl[i];
        if (!o || o->GetTeam() != self->GetTeam() || o->ID() != self->ID()) continue;
        if (o->IsLoaded() && !o->IsRiding()) continue;
        if (o->IsDormant() || o->GetLifeState() != 0) continue;
        return o;
    }
    return nullptr;
}

void SetCmd2Instance(const Cmd* cmd) {
    K2Object* o = Index2Ptr(cmd->unit);
    if (!o) Report_System_Error(7819273, "NULL [%d] PTR in SetCmd2Instance", cmd->unit);
    if (o->GetMotionFlag()) o->ClearMotionFlag();
    switch (cmd->delivery) {
        case CMD_REPLACE:
            o->SetCmd(cmd);
            break;
        case CMD_APPEND:
            o->AddCmd(cmd);
            break;
        case CMD_PUSH:
            o->PushCmd(cmd);
            break;
        default:
            System_Error(9987383);
    }
}

// These two skip the checks of SetCmd2Instance, but a free index is not
// followed to a null object.
void AddCmd2Instance(const Cmd* cmd) {
    // Index2Ptr still reports an index out of range; only an empty slot is passed over.
    if (K2Object* o = Index2Ptr(cmd->unit)) o->AddCmd(cmd);
}

void PushCmd2Instance(const Cmd* cmd) {
    if (K2Object* o = Index2Ptr(cmd->unit)) o->PushCmd(cmd);
}
