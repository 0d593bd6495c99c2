// Saving and loading the instance table with every object in it. A load
// reads all the table's records first and checks that they agree before any
// object is created.
#include <cstring>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"

namespace {
struct SavedSlot {
    u8 used;
    i32 id;
    i32 majorType;
};

// The count, the top of the free stack and the stack itself must describe
// exactly the free indexes of the used bytes.
bool Saved_Table_Agrees(const std::vector<SavedSlot>& slots, const std::vector<u16>& stack,
                        i32 count, i32 top) {
    i32 used = 0;
    for (const SavedSlot& slot : slots) {
        if (slot.used > 1) return false;
        used += slot.used;
    }
    if (count < 0 || count > _gMaxInstances || used != count) return false;
    if (top != _gMaxInstances - 1 - count) return false;
    std::vector<u8> seen(static_cast<std::size_t>(_gMaxInstances), 0);
    for (i32 k = 0; k <= top; ++k) {
        i32 index = stack[k];
        if (index >= _gMaxInstances || seen[index] || slots[index].used) return false;
        seen[index] = 1;
    }
    return true;
}

// The families a saved object can be made as.
bool Is_Major_Type(i32 majorType) {
    return majorType >= MAJOR_UNIT && majorType <= MAJOR_BATCHFXIMG;
}

i32 Fail_Load() {
    InstTbl_LoadFailed();
    return 0;
}

i32 Load_Table(SaveLoadManager* s) {
    if (!InstTbl) Report_System_Error(739866, "LoadInstanceTable Error[1]");
    i32 count = 0;
    i32 top = 0;
    if (!s->SL4(&count)) return 0;
    if (!s->SL4(&top)) return 0;
    if (!InstFreeStack) System_Error(7852312);
    // The free stack is read aside: the table takes it only once the
    // records agree with it.
    std::vector<u16> stack(static_cast<std::size_t>(_gMaxInstances));
    for (u16& index : stack)
        if (!s->SL2(&index)) return 0;
    std::vector<SavedSlot> slots(static_cast<std::size_t>(_gMaxInstances));
    for (SavedSlot& slot : slots) {
        if (!s->SL1(&slot.used)) return 0;
        if (slot.used != 1) continue;
        if (!s->SL4(&slot.id) || !s->SL4(&slot.majorType)) return 0;
    }
    // A table that disagrees with itself, a family that cannot be made or
    // makes another, an object that keeps another index: each came from the
    // file, and the load fails with the game going on.
    if (!Saved_Table_Agrees(slots, stack, count, top)) return 0;
    std::memcpy(InstFreeStack, stack.data(), stack.size() * sizeof(u16));
    _InstCount = count;
    InstFreeTop = top;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        const SavedSlot& slot = slots[i];
        if (!slot.used) continue;
        K2Object* o = Is_Major_Type(slot.majorType)
                          ? CreateK2Object(static_cast<u16>(slot.id), slot.majorType)
                          : nullptr;
        if (!o) return Fail_Load();
        InstTbl[i] = o;
        if (o->GetMajorType() != slot.majorType) return Fail_Load();
    }
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        if (!InstTbl[i]) continue;
        Set_Instance_Used(i, true);
        if (!InstTbl[i]->SL(s)) return Fail_Load();
        // The object keeps its own index: one that names another slot (or
        // none) would unregister the wrong entry when the object goes. Its
        // kind is the one its class was made for: another would save the
        // class's fields under a kind that makes another class at the next
        // load.
        if (InstTbl[i]->InstanceIndex() != i || Made_As_Kind(InstTbl[i]) != slots[i].id)
            return Fail_Load();
    }
    std::memcpy(InstTblMirror, InstTbl, static_cast<u32>(_gMaxInstances + 1) * sizeof(K2Object*));
    return 1;
}

i32 Save_Table(SaveLoadManager* s) {
    if (!InstTbl) Report_System_Error(5754, "SaveInstanceTable() - internal error.");
    if (!s->SL4(&_InstCount)) Report_System_Error(7898666, "SaveInstanceTable Error[0]");
    if (!s->SL4(&InstFreeTop)) return 0;
    if (!s->SLBytes(InstFreeStack, static_cast<u32>(_gMaxInstances) * 2)) return 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        u8 used = o ? 1 : 0;
        if (!s->SL1(&used)) {
            if (o) Report_System_Error(7898667, "SaveInstanceTable Error[1]");
            Report_System_Error(7898669, "SaveInstanceTable Error[3]");
        }
        if (!o) continue;
        i32 id = Made_As_Kind(o);
        i32 major = o->GetMajorType();
        if (!s->SL4(&id) || !s->SL4(&major))
            Report_System_Error(78934667, "SaveInstanceTable Error[3]");
    }
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i] && !InstTbl[i]->SL(s))
            Report_System_Error(7898668, "SaveInstanceTable Error[2]");
    return 1;
}
}  // namespace

i32 SaveInstanceTable(SaveLoadManager* s) {
    return Save_Table(s);
}

i32 LoadInstanceTable(SaveLoadManager* s) {
    return Load_Table(s);
}

// The table's count and free stack follow the objects actually made, not
// the saved records: a load that stopped half-way made only some of them,
// and the game's end removes exactly those.
void InstTbl_LoadFailed() {
    if (!InstTbl) return;
    i32 count = 0;
    InstFreeTop = -1;
    for (i32 i = _gMaxInstances - 1; i >= 0; --i) {
        K2Object* o = InstTbl[i];
        Set_Instance_Used(i, o != nullptr);
        if (!o) {
            InstFreeStack[++InstFreeTop] = static_cast<u16>(i);
            continue;
        }
        ++count;
        if (auto* child = dynamic_cast<K2ObjChild*>(o)) child->Keep_Slot(i);
    }
    _InstCount = count;
    std::memcpy(InstTblMirror, InstTbl, static_cast<u32>(_gMaxInstances + 1) * sizeof(K2Object*));
}

// Every object finishes its load, even after one has refused, so that all
// are whole for the game's end to delete; any refusal fails the load.
i32 InstTbl_AfterLoad() {
    i32 ok = 1;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i] && !InstTbl[i]->AfterLoad()) ok = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i] && !InstTbl[i]->AfterLoad2()) ok = 0;
    return ok;
}

i32 SLInstancePtr(SaveLoadManager* s, K2Object** pointer) {
    i32 index = (!s->IsLoading() && *pointer) ? (*pointer)->InstanceIndex() : -1;
    if (!s->SL4(&index)) return 0;
    if (s->IsLoading()) *pointer = index == -1 ? nullptr : Index2Ptr(index);
    return 1;
}
