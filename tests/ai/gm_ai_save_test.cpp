// The hooks in a saved game against a record written field by field: a new
// battle's block, every field and comparison kind through save and load,
// hooks of several kinds coming back as one copy per list, and blocks the
// manager cannot take refused.
#include <gtest/gtest.h>

#include "ai/cmdgroup/cmd_group_tables.h"
#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/ai_tables.h"
#include "ai/teamai/ai_values.h"
#include "core/save/save_load_manager.h"
#include "core/save/state_hash.h"
#include "core/shell/shell_globals.h"
#include "tests/ai/gm_ai_fixture.h"
#include "tools/formats/byte_writer.h"
#include "tools/records/gm_ai_save_record.h"

using namespace gm_ai_test;
using namespace team_test;

namespace {

using GmAISave = GmAIEnv;

TEST_F(GmAISave, ANewBattleSavesItsThreeListenersAndEmptyTables) {
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const std::string block = Save_Part(GmAIManager_SL);
    EXPECT_EQ(block.size(), 784u);
    EXPECT_TRUE(block == GmAISaveRecord::New_Battle().str());
}

// Hooks of every comparison kind, several kinds, odd fields and missing
// callbacks, with the tables and values set.
// Saving writes the first id of a callback, so the record uses those.
GmAISaveRecord Full_GmAI_Record() {
    const std::int32_t conditions[8] = {1, 2, 3, 4, 6, 7, 11, 1};
    const std::int32_t runs[8] = {2, 3, 5, 6, 7, 8, 12, 19};
    GmAISaveRecord r;
    for (std::uint8_t comparison = 0; comparison < 8; ++comparison) {
        GmAIHookRecord h;
        h.kindMask = (1u << 1) | (1u << 2);
        h.comparisonKind = comparison;
        h.comparisonValue = -3 + comparison;
        h.condition = conditions[comparison];
        h.run = runs[comparison];
        h.firesLeft = static_cast<std::int16_t>(comparison - 2);
        h.parameter1 = comparison;
        r.lists[2].push_back(h);
        h.firesLeft = 1;
        r.lists[3].push_back(h);
    }
    GmAIHookRecord periodic;
    periodic.kindMask = 1u;
    periodic.period = 5;
    periodic.nextDue = 0xFFFFFFF0u;
    periodic.priority = 7;
    periodic.enabled = 0;
    periodic.parameter2 = -9;
    periodic.run = 20;
    r.lists[1].push_back(periodic);
    GmAIHookRecord odd;
    odd.kindMask = 1u << 22;
    odd.condition = 11;
    odd.run = 16;
    r.lists[23].push_back(odd);
    r.lists[0].push_back(odd);
    r.waitArrivals[0] = 1;
    r.waitArrivals[255] = 2;
    r.waitMembers[7] = 3;
    r.distantExpansionBudget = 4000;
    r.oneOnOne = 1;
    return r;
}

TEST_F(GmAISave, SaveLoadAndSaveGiveTheRecordBack) {
    ASSERT_EQ(GmAIManager_Init(1), 1);
    const std::string record = Full_GmAI_Record().str();
    ASSERT_EQ(Load_Part(GmAIManager_SL, record), 1);
    EXPECT_EQ(CmdGroup_WaitArrivals[255], 2);
    EXPECT_EQ(CmdGroup_WaitMembers[7], 3);
    EXPECT_EQ(AI_DistantExpansionBudget, 4000);
    EXPECT_EQ(AI_OneOnOne, 1);
    const GmAI& periodic = *GmAI_Manager->lists[1]->hook;
    EXPECT_EQ(periodic.nextDue, 0xFFFFFFF0u) << "loaded as saved, not recomputed";
    EXPECT_EQ(periodic.condition, nullptr);
    EXPECT_EQ(periodic.run, Countdown_Tick);
    EXPECT_EQ(periodic.priority, 7);
    const GmAI& last = *GmAI_Manager->lists[2]->next->next->next->next->next->next->next->hook;
    EXPECT_EQ(last.comparisonKind, 7);
    EXPECT_EQ(last.condition, AlwaysTrue);
    EXPECT_EQ(last.run, Trigger_Action);
    EXPECT_EQ(last.firesLeft, 5);
    EXPECT_TRUE(Save_Part(GmAIManager_SL) == record);
    CmdGroup_ResetTables();
    AI_DistantExpansionBudget = AI_OneOnOne = 0;
}

// Saving writes a hook of two kinds once in each list; loaded, it is one
// hook again: a fire-once hook saved armed runs once in all, as it would
// have without the save. Two equal hooks stay two, each shared by both
// lists, and a periodic one keeps one due tick.
TEST_F(GmAISave, AHookOfSeveralKindsStaysOneHookAcrossALoad) {
    Teams({Slot(0, 0, 0, 1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmAI once(0b110, GM_AI_PRIORITY, AlwaysTrue, BuildAI_OnEvent, 0, GM_AI_NONZERO, 0, 1, 1,
                    0, 0);
    RegisterGmAI(&once);
    ASSERT_EQ(GmAI_Manager->lists[2]->hook, GmAI_Manager->lists[3]->hook);
    const std::string saved = Save_Part(GmAIManager_SL);

    auto runs = [] {
        i32 n = 0;
        for (const GmEvent e : {Event(2), Event(3), Event(2), Event(3)})
            for (GmAINode* node = GmAI_Manager->lists[e.kind]; node; node = node->next)
                n += GmAI_Manager->TestAndRun(&e, node->hook);
        return n;
    };
    EXPECT_EQ(runs(), 1) << "before the save";
    GmAIManager_Free();
    ASSERT_EQ(GmAIManager_Init(1), 1);
    ASSERT_EQ(Load_Part(GmAIManager_SL, saved), 1);
    ASSERT_EQ(GmAI_Manager->lists[2]->hook, GmAI_Manager->lists[3]->hook);
    EXPECT_TRUE(Save_Part(GmAIManager_SL) == saved);
    EXPECT_EQ(runs(), 1) << "after the load";

    GmAIManager_Free();
    ASSERT_EQ(GmAIManager_Init(1), 1);
    const GmAI periodic(0b101, GM_AI_PRIORITY, AlwaysTrue, BuildAI_OnEvent, 1, GM_AI_NONZERO, 0, -1,
                        1, 0, 0);
    RegisterGmAI(&periodic);
    RegisterGmAI(&periodic);
    const std::string twice = Save_Part(GmAIManager_SL);
    GmAIManager_Free();
    ASSERT_EQ(GmAIManager_Init(1), 1);
    ASSERT_EQ(Load_Part(GmAIManager_SL, twice), 1);
    GmAINode* first = GmAI_Manager->lists[1];
    GmAINode* third = GmAI_Manager->lists[3];
    ASSERT_TRUE(first && first->next && third && third->next);
    EXPECT_NE(first->hook, first->next->hook);
    EXPECT_EQ(first->hook, third->hook);
    EXPECT_EQ(first->next->hook, third->next->hook);
    first->hook->nextDue += 30;
    EXPECT_EQ(third->hook->nextDue, first->hook->nextDue);
}

// A record that names an earlier list in which no equal hook stood (a
// save no game wrote) loads as a hook of its own.
TEST_F(GmAISave, ARepeatWithoutItsFirstListStandsAlone) {
    Teams({Slot(0, 0, 0, 1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmAI hook(0b110, GM_AI_PRIORITY, AlwaysTrue, BuildAI_OnEvent, 0, GM_AI_NONZERO, 0, 1, 1,
                    0, 0);
    RegisterGmAI(&hook);
    GmAINode* second = GmAI_Manager->lists[2];
    GmAI_Manager->lists[2] = nullptr;
    const std::string saved = Save_Part(GmAIManager_SL);
    GmAI_Manager->lists[2] = second;
    GmAIManager_Free();
    ASSERT_EQ(GmAIManager_Init(1), 1);
    ASSERT_EQ(Load_Part(GmAIManager_SL, saved), 1);
    EXPECT_EQ(GmAI_Manager->lists[2], nullptr);
    ASSERT_NE(GmAI_Manager->lists[3], nullptr);
    EXPECT_EQ(GmAI_Manager->lists[3]->hook->firesLeft, 1);
}

// A periodic hook that listens to another kind too comes back as two copies,
// and only the periodic copy's due tick moves on: the state digest still
// reads the loaded hooks as the unbroken ones after it fires.
TEST_F(GmAISave, APeriodicHookOfTwoKindsDigestsAsTheUnbrokenOneAfterALoad) {
    Teams({Slot(0, 0, 0, 1)});
    ASSERT_EQ(GmAIManager_Init(0), 1);
    const GmAI periodic(0b11, GM_AI_PRIORITY, AlwaysTrue, AlwaysTrue_Run, 1, GM_AI_NONZERO, 0, -1,
                        1, 0, 0);
    RegisterGmAI(&periodic);
    const std::string saved = Save_Part(GmAIManager_SL);
    const u32 start = GameTick;
    auto fire_and_digest = [start] {
        GameTick = start + GmAI_Period_Ticks(1);
        const GmEvent tick = Event(1);
        GmAI_Manager->Dispatch(&tick);
        StateHash h;
        SaveLoadManager digest;
        digest.Open4Digest(&h);
        EXPECT_EQ(GmAIManager_SL(&digest), 1);
        return h.Value();
    };
    const u64 unbroken = fire_and_digest();
    GmAIManager_Free();
    GameTick = start;
    ASSERT_EQ(GmAIManager_Init(1), 1);
    ASSERT_EQ(Load_Part(GmAIManager_SL, saved), 1);
    EXPECT_EQ(fire_and_digest(), unbroken);
    for (GmAINode* n = GmAI_Manager->lists[1]; n; n = n->next)
        if (n->hook->kindMask == 0b11)
            EXPECT_EQ(n->hook->nextDue, start + 2 * GmAI_Period_Ticks(1))
                << "the periodic copy moved on";
}

ByteWriter Hook_Start(std::int32_t list) {
    ByteWriter w;
    for (std::int32_t k = 0; k < list; ++k) w.i32(0);
    w.i32(1).i32(1);
    return w;
}

// Blocks the manager cannot take: a bad id fails the load instead of
// calling an address that is no callback.
TEST_F(GmAISave, ABlockWithABadIdOrMarkerIsRefused) {
    struct Case {
        const char* name;
        std::string block;
    };
    auto with = [](auto change) {
        GmAISaveRecord r = GmAISaveRecord::New_Battle();
        change(r);
        return r.str();
    };
    const std::string whole = GmAISaveRecord::New_Battle().str();
    ByteWriter marker = Hook_Start(1);
    GmAISaveRecord::New_Battle().lists[1][0].write(marker);
    marker.i32(2);
    ByteWriter flag = Hook_Start(1);
    flag.u32(1).u8(255).i32(1).i16(-1).i32(0).u32(0).i32(0).i32(0).u8(6).i32(1).i32(3);
    ByteWriter presence;
    presence.i32(2);
    const Case cases[] = {
        {"condition 12", with([](GmAISaveRecord& r) { r.lists[6][0].condition = 12; })},
        {"condition 0", with([](GmAISaveRecord& r) { r.lists[6][0].condition = 0; })},
        {"run 21", with([](GmAISaveRecord& r) { r.lists[7][0].run = 21; })},
        {"run -1", with([](GmAISaveRecord& r) { r.lists[7][0].run = -1; })},
        {"entry marker 2", marker.str()},
        {"callback flag 3", flag.str()},
        {"presence 2", presence.str()},
        {"cut in a hook", whole.substr(0, 120)},
        {"cut in the tables", whole.substr(0, whole.size() - 100)},
        {"without the values", whole.substr(0, whole.size() - 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GmAIManager_Free();
        ASSERT_EQ(GmAIManager_Init(1), 1);
        EXPECT_EQ(Load_Part(GmAIManager_SL, c.block), 0);
    }
    GmAIManager_Free();
    EXPECT_EQ(Load_Part(GmAIManager_SL, whole), 0) << "no manager to load into";
}

}  // namespace
