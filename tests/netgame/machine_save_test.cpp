// A machine's block in a saved game against the machine writer, a list
// queued for a later tick that runs after a load, and broken blocks refused.
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "tests/netgame/machine_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sav_writer.h"

namespace machine_test {
namespace {

constexpr i32 BLOCK = 3000;

class MachineSave : public MachineWorld {
  protected:
    void SetUp() override {
        MachineWorld::SetUp();
        unit = Add_Unit(1, 100, 100);
        list = List(1, 6001, {static_cast<u16>(Index_Of(unit))}, 6).str();
    }
    void TearDown() override {
        GameTick = 0;
        Game_Info_Hooks = {};
        MachineWorld::TearDown();
    }
    void Queue_Next_Tick() {
        Machines_SetClosedFrames(5);
        std::string entry = list;
        entry.resize(CMD_LIST_ROOM, '\0');
        m1->Enqueue(reinterpret_cast<const u8*>(entry.data()));
    }
    MachineRecord Expected() const {
        MachineRecord r;
        r.number = 1;
        r.frame = 5;
        r.closed = 1;
        r.writeIndex = 1;
        r.entries = {{0, list}};
        return r;
    }
    i32 Load_Into(NetMachine* m, const std::string& block) {
        dir.write("M.SAV", SavWriter().block(BLOCK, block).str());
        SaveLoadManager s;
        if (s.Open4Load("M") != 1 || s.GotoBlock(BLOCK) != 1) return 0;
        return m->SL(&s);
    }

    TempDir dir{true};
    OrderedUnit* unit = nullptr;
    std::string list;
};

TEST_F(MachineSave, TheBlockHoldsTheFieldsAndTheWholeQueue) {
    Queue_Next_Tick();
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Save("M"), 1);
    ASSERT_EQ(s.BeginBlock(BLOCK), 1);
    ASSERT_EQ(m1->SL(&s), 1);
    s.EndBlock();
    s.Close();
    const std::string block = Expected().str();
    EXPECT_EQ(block.size(), 4u * 5 + MACHINE_QUEUE_SIZE + 4 + 4 + 1);
    EXPECT_EQ(MACHINE_QUEUE_SIZE, 33316u);
    EXPECT_EQ(dir.read("M.SAV"), SavWriter().block(BLOCK, block).str());
}

TEST_F(MachineSave, ALoadedMachineRunsItsQueuedListOnItsTick) {
    std::unique_ptr<NetMachine> loaded(NetMachine::CreateForLoad(1));
    ASSERT_EQ(Load_Into(loaded.get(), Expected().str()), 1);
    EXPECT_EQ(loaded->Number(), 1);
    EXPECT_EQ(loaded->FrameCount(), 5u);
    EXPECT_EQ(loaded->IsInactive(), 1);
    loaded->ProcessCommands();
    EXPECT_TRUE(unit->orders.empty());
    GameTick = 6;
    loaded->ProcessCommands();
    ASSERT_EQ(unit->orders.size(), 1u);
    EXPECT_EQ(unit->orders[0].cmd.code, 6001);
}

TEST_F(MachineSave, AGameSavedWithAListForTheNextTickRunsItAfterTheLoad) {
    Game_Info_Hooks.createTeamForLoad = []() -> Team* { return new StubTeam; };
    Queue_Next_Tick();
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("G"), 1);
        ASSERT_EQ(s.BeginBlock(BLOCK), 1);
        ASSERT_EQ(SLGameInfoManager(&s), 1);
        s.EndBlock();
        s.Close();
    }
    // The machine runs on without the list; the load brings it back.
    m1->Queue()->Pop();
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Load("G"), 1);
    ASSERT_EQ(s.GotoBlock(BLOCK), 1);
    ASSERT_EQ(SLGameInfoManager(&s), 1);
    GameInfoManager* g = GetGameInfoManager();
    ASSERT_EQ(g->machineCount, 2);
    EXPECT_EQ(g->localMachine, g->machines[0]);
    GameTick = 6;
    Machines_ProcessCommands();
    ASSERT_EQ(unit->orders.size(), 1u);
    EXPECT_EQ(unit->orders[0].cmd.team, 1);
}

TEST_F(MachineSave, ImpossibleBlocksFailTheLoad) {
    auto with = [this](auto change) {
        MachineRecord r = Expected();
        change(r);
        return r.str();
    };
    struct Case {
        const char* what;
        std::string block;
    };
    const std::string whole = Expected().str();
    const Case cases[] = {
        {"read index 300", with([](MachineRecord& r) { r.readIndex = 300; })},
        {"negative write index", with([](MachineRecord& r) { r.writeIndex = -1; })},
        {"full with room left", with([](MachineRecord& r) { r.full = 1; })},
        {"a queue marked unusable", with([](MachineRecord& r) { r.valid = 0; })},
        {"closed neither 0 nor 1", with([](MachineRecord& r) { r.closed = 2; })},
        {"machine number 9", with([](MachineRecord& r) { r.number = 9; })},
        {"a cut block", whole.substr(0, whole.size() - 3)},
        {"a list due before the machine's frame", with([](MachineRecord& r) { r.frame = 7; })},
        {"lists due out of queue order", with([](MachineRecord& r) {
             r.writeIndex = 2;
             r.entries.push_back({1, List(1, 6002, {1}, 5).str()});
         })},
    };
    for (const Case& c : cases) {
        std::unique_ptr<NetMachine> loaded(NetMachine::CreateForLoad(1));
        EXPECT_EQ(Load_Into(loaded.get(), c.block), 0) << c.what;
    }
    // An open machine announces frames ahead of its queued lists.
    std::unique_ptr<NetMachine> open(NetMachine::CreateForLoad(1));
    EXPECT_EQ(Load_Into(open.get(), with([](MachineRecord& r) {
                            r.closed = 0;
                            r.frame = 9;
                        })),
              1);
}

}  // namespace
}  // namespace machine_test
