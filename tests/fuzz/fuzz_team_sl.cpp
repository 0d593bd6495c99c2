// Loads arbitrary bytes as a team's part of a saved game followed by the
// game-event hooks' part, over a small world of units and structures of the
// teams. A loaded battle is then played a little: events of several kinds
// reach the team and the loaded hooks, and both are saved again. Each input
// loads, is refused (0), or stops with a fatal report, which the harness
// turns into a rejection.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_save_block.h"

namespace {

class Member : public K2ObjChild {
  public:
    Member(i32 t, i32 structure) : team(t), structure(structure) {
        instanceIndex = static_cast<i16>(New_Instance(this));
        Keep();
    }
    // A loaded group holds its units on the references the save restored;
    // the world's units have plenty, so leaving a group never frees one.
    void Keep() {
        refCount = 1 << 20;
        group = nullptr;
    }
    i32 IsUnit() override { return 1; }
    i32 IsStructure() override { return structure; }
    i32 IsBuilt() override { return 1; }
    i32 GetTeam() override { return team; }
    void* GetGroupInfo() override { return group; }
    void SetGroupInfo(void* g) override { group = g; }
    i32 team;
    i32 structure;
    void* group = nullptr;
};

std::string g_savePath;
Member* g_members[8];

bool Setup() {
    g_savePath = fuzz::Make_Work_Dir("team_sl") + "/FUZZ";
    if (!Init_Mem(16 << 20, 32 << 20, 4000)) std::abort();
    Start_Inst_Table();
    CreateGameInfoManager();
    // Units and structures of teams 0, 1 and 2 at instances 0..7.
    const i32 teams[] = {0, 1, 2, 2, 2, 1, 0, 2};
    for (i32 k = 0; k < 8; ++k) g_members[k] = new Member(teams[k], k % 2);
    fuzz::Reject_On_System_Error();
    return true;
}

// A few events of the kinds the hooks and the team take, then a save of
// both into a digest.
void Play(TeamRecord* team) {
    for (i32 kind : {1, 2, 3, 6, 18, 23}) {
        GameTick += 61;
        const GmEvent e{kind, team->Number(), 2, 3, 64, 64, 0};
        AI_PostGmEvent(&e);
    }
    StateHash h;
    SaveLoadManager digest;
    digest.Open4Digest(&h);
    team->DoSL(&digest);
    GmAIManager_SL(&digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::Save_As_Block(g_savePath, 4000, data, size);
    GameTick = 0;
    GmAIManager_Init(1);
    GameInfoManager* gim = GetGameInfoManager();
    TeamRecord* t = TeamRecord::Team_Default();
    SaveLoadManager s;
    if (s.Open4Load(g_savePath.c_str()) == 1 && s.GotoBlock(4000)) {
        try {
            if (t->DoSL(&s) && GmAIManager_SL(&s)) {
                gim->localTeam = t;
                gim->teams[t->Number()] = t;
                Play(t);
            }
        } catch (const fuzz::Rejected&) {
        }
    }
    s.Close();
    for (Team*& team : gim->teams) team = nullptr;
    gim->localTeam = nullptr;
    delete t;
    GmAIManager_Free();
    // The next input finds every unit in no group, as a new load does.
    for (Member* m : g_members) m->Keep();
    return 0;
}
