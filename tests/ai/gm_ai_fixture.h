// The hook manager over a battle of teams: the manager made as for a new
// game, the tick job under its id, and recording callbacks.
#pragma once

#include <vector>

#include "ai/gmai/gm_ai_install.h"
#include "ai/gmai/gm_ai_manager.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_globals.h"
#include "tests/ai/team_fixture.h"

namespace gm_ai_test {

// What the recording callbacks saw: the hook's first parameter and the tick.
struct Seen {
    i32 tag;
    u32 tick;
    i32 kind;
};
inline std::vector<Seen> Runs;
inline i32 Condition_Calls = 0;
inline i32 Condition_Result = 1;

inline i32 Counted_Condition(const GmEvent*, GmAI*) {
    ++Condition_Calls;
    return Condition_Result;
}
inline void Record_Run(const GmEvent* e, GmAI* hook) {
    Runs.push_back({hook->parameter1, GameTick, e->kind});
}

// An enabled hook of the kinds with the recording callbacks, tagged.
inline GmAI Hook(u32 mask, i32 tag, i16 fires = -1, u8 comparison = GM_AI_NONZERO, i32 value = 0,
                 i32 period = 0) {
    return GmAI(mask, GM_AI_PRIORITY, Counted_Condition, Record_Run, period, comparison, value,
                fires, 1, tag, 0);
}

inline GmEvent Event(i32 kind, i32 team = 0) {
    return GmEvent{kind, team, 0, 0, 0, 0, 0};
}

class GmAIEnv : public team_test::TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        GameTick = 0;
        Install_GmAI_Hooks();
        Runs.clear();
        Condition_Calls = 0;
        Condition_Result = 1;
    }
    void TearDown() override {
        GmAIManager_Free();
        GameTick = 0;
        TeamEnv::TearDown();
    }

    // A saved-game part written into a block of its own: the block's bytes.
    std::string Save_Part(SLPartFn part) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("PART").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(team_test::TEAM_BLOCK), 1);
        EXPECT_EQ(part(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("PART.SAV");
        const SavEntry e = Sav_Read_Entry(file, team_test::TEAM_BLOCK);
        return file.substr(e.offset + 4, e.length - 4);
    }
    // The part read back from the bytes: its result.
    i32 Load_Part(SLPartFn part, const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(team_test::TEAM_BLOCK, block).save(dir.file("LOADPART.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOADPART").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(team_test::TEAM_BLOCK), 1);
        return part(&s);
    }
};

}  // namespace gm_ai_test
