// Loads arbitrary bytes as one team's part of a saved game, with a few units
// of its team in the instance table. Each input loads, is refused (0), or
// stops with a fatal report, which the harness turns into a rejection.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/sav_writer.h"

namespace {

class Member : public K2ObjChild {
  public:
    explicit Member(i32 t) : team(t) { instanceIndex = static_cast<i16>(New_Instance(this)); }
    i32 IsUnit() override { return 1; }
    i32 GetTeam() override { return team; }
    i32 team;
};

[[noreturn]] void Reject(i32) {
    throw fuzz::Rejected{};
}

std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("teamsave");
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    for (i32 t : {0, 1, 2, 2}) new Member(t);
    System_Error_Msg_Hook = Reject;
    fuzz::Reject_On_Fatal_Report();
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    const std::string block(reinterpret_cast<const char*>(data), size);
    if (!SavWriter().block(4000, block).save("TEAM.SAV")) std::abort();
    SaveLoadManager s;
    if (s.Open4Load("TEAM") != 1 || !s.GotoBlock(4000)) std::abort();
    TeamRecord* t = TeamRecord::Team_Default();
    try {
        t->DoSL(&s);
    } catch (const fuzz::Rejected&) {
    }
    delete t;
    return 0;
}
