// Loads arbitrary bytes as the saved list of structures under construction.
// Each input loads, with every entry empty or a live object, or is refused.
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

// Objects at instance indexes 0..2 for the entries to name.
class Site : public K2ObjChild {
  public:
    Site() { instanceIndex = static_cast<i16>(New_Instance(this)); }
};

std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("constructionlist");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    for (i32 i = 0; i < 3; ++i) new Site;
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
            for (K2Object* entry : ConstructionList)
                if (entry && InstTbl[entry->InstanceIndex()] != entry) std::abort();
        }
    } catch (const fuzz::Rejected&) {
    }
    return 0;
}
