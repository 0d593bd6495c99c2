// Loads arbitrary bytes as one team's part of a saved game, with a few units
// of the teams in the instance table. Each input loads, is refused (0), or
// stops with a fatal report, which the harness turns into a rejection. A
// loaded team asks the AI library for its next build order with the loaded
// library state and is saved again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"

namespace {

class Member : public K2ObjChild {
  public:
    explicit Member(i32 t) : team(t) { instanceIndex = static_cast<i16>(New_Instance(this)); }
    i32 IsUnit() override { return 1; }
    i32 GetTeam() override { return team; }
    i32 team;
};

std::string g_savePath;

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("teamsave") + "/FUZZ";
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    for (i32 t : {0, 1, 2, 2}) new Member(t);
    fuzz::Reject_On_System_Error();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Save_As_Block(g_savePath, 4000, data, size);
    SaveLoadManager s;
    TeamRecord* t = TeamRecord::Team_Default();
    if (s.Open4Load(g_savePath.c_str()) == 1 && s.GotoBlock(4000)) {
        try {
            if (t->DoSL(&s)) {
                t->RequestBuildOrder(0);
                StateHash h;
                SaveLoadManager digest;
                digest.Open4Digest(&h);
                t->DoSL(&digest);
            }
        } catch (const fuzz::Rejected&) {
        }
    }
    s.Close();
    delete t;
    return 0;
}
