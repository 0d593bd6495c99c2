// Loads arbitrary bytes as the saved list of structures under construction.
// Each input loads, with every entry empty or a live structure named once,
// or is refused.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"
#include "units/unit/construction_list.h"

namespace {

// Objects at instance indexes 0..4 for the entries to name: three live
// structures, a dead one and a unit that is no structure.
class Site : public K2ObjChild {
  public:
    Site(i32 structure, i32 dead) : structure(structure), dead(dead) {
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    i32 IsUnit() override { return 1; }
    i32 IsStructure() override { return structure; }
    i32 GetLifeState() override { return dead; }
    i32 structure;
    i32 dead;
};

std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("constructionlist");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    for (i32 i = 0; i < 3; ++i) new Site(1, 0);
    new Site(1, 1);
    new Site(0, 0);
    fuzz::Reject_On_System_Error();
    fuzz::Reject_On_Fatal_Report();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    SaveLoadManager s;
    fuzz::Open_As_Block(&s, "LIST", 4000, data, size);
    ClearConstructionList();
    try {
        if (ConstructionList_SL(&s)) {
            for (i32 i = 0; i < CONSTRUCTION_LIST_SIZE; ++i) {
                K2Object* entry = ConstructionList[i];
                if (!entry) continue;
                if (InstTbl[entry->InstanceIndex()] != entry || entry->InstanceIndex() > 2)
                    std::abort();
                for (i32 j = 0; j < i; ++j)
                    if (ConstructionList[j] == entry) std::abort();
            }
        } else {
            for (K2Object* entry : ConstructionList)
                if (entry) std::abort();
        }
    } catch (const fuzz::Rejected&) {
    }
    return 0;
}
