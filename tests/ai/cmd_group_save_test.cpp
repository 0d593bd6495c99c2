// Command groups in a saved game, with real demo units: groups caught in
// the middle of their programs (a rendezvous with its slot and arrival, a
// hold, a regroup deadline, a reserve, a lock) save as the writer's record,
// load back and save again to the same bytes; a record the program could
// not run on fails the load, without a fatal report.
#include <functional>

#include "core/save/save_load_manager.h"
#include "tests/ai/cmd_group_fixture.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/base_save_record.h"

using namespace cmd_group_test;

namespace {

constexpr u32 BASE_BLOCK = 4000;
constexpr i32 SPARE_BASE = 5;

class CmdGroupSave : public CmdGroupBattle {
  protected:
    std::string Save_Base(UnitContainer* b) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("BASE").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(BASE_BLOCK), 1);
        EXPECT_EQ(b->DoSL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("BASE.SAV");
        const SavEntry e = Sav_Read_Entry(file, BASE_BLOCK);
        return file.substr(e.offset + 4, e.length - 4);
    }
    i32 Load_Base(UnitContainer* b, const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(BASE_BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(BASE_BLOCK), 1);
        return b->DoSL(&s);
    }
    // A base of a second, loaded team of the same number, to load into.
    Base* Load_Target() {
        if (!other) {
            other = TeamRecord::Team_Default();
            other->teamNumber = team->teamNumber;
        }
        auto* b = new Base(false);
        EXPECT_EQ(other->AddChild(b), 1);
        return b;
    }
    void TearDown() override {
        delete other;
        CmdGroupBattle::TearDown();
    }

    // A spare base of team 0 holding two command groups mid-program: the
    // older one moved in formation towards a rendezvous, its first unit
    // done (the deadline), with a reserve and a lock; the newer one waiting
    // at the rendezvous, its arrival counted and the record held.
    Base* Mid_Program(std::vector<K2Object*>& f) {
        f = Fighters();
        team->SetKi(100);
        team->SetFood(10);
        auto* b = new Base(true);
        EXPECT_EQ(team->AddChild(b), 1);
        team->bases[SPARE_BASE] = b;
        ++team->baseCount;
        const i32 slot = CmdGroup_FindFreeWaitSlot();
        CmdGroup* moving = b->NewCmdGroup();
        K2Object* const three[] = {f[0], f[1], f[2]};
        moving->AddUnits(three, 3);
        const std::vector<CmdRecord> p = {{13, 700, 700, 0}, {15, 0, 0, 0}, {3, 100, 200, 0}};
        EXPECT_EQ(moving->AddCommand(p.data(), 3), 1);
        moving->SetWaitSlot(slot);
        EXPECT_EQ(moving->Reserve(30, 0, 5), 1);
        moving->Start();
        moving->OnUnitIdle(f[1]);
        moving->Lock();
        CmdGroup* waiting = b->NewCmdGroup();
        K2Object* const one[] = {f[3]};
        waiting->AddUnits(one, 1);
        const std::vector<CmdRecord> q = {{15, 0, 0, 0}, {3, 100, 200, -9}};
        EXPECT_EQ(waiting->AddCommand(q.data(), 2), 1);
        waiting->SetWaitSlot(slot);
        waiting->Start();
        return b;
    }
    BaseSaveRecord Mid_Program_Record(const Base* b, const std::vector<K2Object*>& f) const {
        BaseSaveRecord r;
        GroupSaveRecord waiting{.type = 2, .nodes = {{1, f[3]->InstanceIndex()}}, .priority = 1};
        waiting.command = {.current = 0,
                           .hold = 1,
                           .waitUntil = 1060,
                           .waitSlot = 0,
                           .arrivalCounted = 1,
                           .records = {{0, 15, 0, 0, 0}, {0, 3, 100, 200, -9}}};
        GroupSaveRecord moving{.type = 2,
                               .nodes = {{0, f[2]->InstanceIndex()},
                                         {1, f[1]->InstanceIndex()},
                                         {0, f[0]->InstanceIndex()}},
                               .priority = 1};
        moving.command = {.current = 0,
                          .reserve = {30, 0, 5},
                          .waitSlot = 0,
                          .regroupDeadline = 1300,
                          .lockCount = 1,
                          .records = {{0, 13, 700, 700, 0}, {0, 15, 0, 0, 0}, {0, 3, 100, 200, 0}}};
        r.groups = {waiting, moving, GroupSaveRecord{.main = 1}};
        r.combat = {b->combatA[0], b->combatA[1], b->combatB[0], b->combatB[1]};
        return r;
    }

    TeamRecord* other = nullptr;
};

TEST_F(CmdGroupSave, GroupsMidProgramSaveAsTheWriterLoadAndSaveTheSame) {
    std::vector<K2Object*> f;
    Base* b = Mid_Program(f);
    const std::string saved = Save_Base(b);
    ASSERT_TRUE(saved == Mid_Program_Record(b, f).str());

    for (i32 k = 0; k < 4; ++k) f[static_cast<size_t>(k)]->SetGroupInfo(nullptr);
    Base* loaded = Load_Target();
    ASSERT_EQ(Load_Base(loaded, saved), 1);
    auto* waiting = static_cast<CmdGroup*>(loaded->firstChild);
    auto* moving = static_cast<CmdGroup*>(waiting->nextSibling);
    ASSERT_EQ(waiting->GetGroupType(), 2);
    EXPECT_EQ(waiting->recordCount, 2);
    EXPECT_EQ(waiting->program[1].c, -9);
    EXPECT_EQ(moving->lockCount, 1);
    EXPECT_EQ(moving->regroupDeadline, 1300);
    EXPECT_TRUE(Save_Base(loaded) == saved);
}

// Each case breaks one field of the older group's command part.
struct BadPart {
    const char* name;
    std::function<void(GroupSaveRecord&)> spoil;
};

const BadPart BAD_PARTS[] = {
    {"MoreRecordsThanBytesLeft", [](GroupSaveRecord& g) { g.command.recordCount = 100000; }},
    {"NegativeRecordCount", [](GroupSaveRecord& g) { g.command.recordCount = -1; }},
    {"CurrentPastTheLastRecord", [](GroupSaveRecord& g) { g.command.current = 3; }},
    {"CurrentBelowMinusOne", [](GroupSaveRecord& g) { g.command.current = -2; }},
    {"HoldOfTwo", [](GroupSaveRecord& g) { g.command.hold = 2; }},
    {"HoldBeforeTheFirstRecord",
     [](GroupSaveRecord& g) {
         g.command.hold = 1;
         g.command.current = -1;
     }},
    {"ArrivalOfTwo", [](GroupSaveRecord& g) { g.command.arrivalCounted = 2; }},
    {"WaitSlotPastTheTables", [](GroupSaveRecord& g) { g.command.waitSlot = 256; }},
    {"WaitSlotBelowMinusOne", [](GroupSaveRecord& g) { g.command.waitSlot = -2; }},
    {"MoreLocksThanUnits", [](GroupSaveRecord& g) { g.command.lockCount = 4; }},
    {"ACommandGroupAsTheMainGroup", [](GroupSaveRecord& g) { g.main = 1; }},
};

class CmdGroupBadLoad : public CmdGroupSave, public ::testing::WithParamInterface<BadPart> {};

void PrintTo(const BadPart& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(CmdGroupBadLoad, FailsTheLoadWithoutAFatalReport) {
    std::vector<K2Object*> f;
    Base* b = Mid_Program(f);
    BaseSaveRecord r = Mid_Program_Record(b, f);
    // Sound, it loads.
    for (i32 k = 0; k < 4; ++k) f[static_cast<size_t>(k)]->SetGroupInfo(nullptr);
    ASSERT_EQ(Load_Base(Load_Target(), r.str()), 1);
    for (i32 k = 0; k < 4; ++k) f[static_cast<size_t>(k)]->SetGroupInfo(nullptr);
    GetParam().spoil(r.groups[1]);
    EXPECT_EQ(Load_Base(Load_Target(), r.str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CmdGroupBadLoad, ::testing::ValuesIn(BAD_PARTS),
                         [](const auto& info) { return std::string(info.param.name); });

// A loaded program may wait longer than the game clock runs: the wait ends
// at the clock's last tick instead of overflowing it.
TEST_F(CmdGroupSave, ALoadedWaitPastTheClocksEndLastsToIt) {
    std::vector<K2Object*> f;
    Base* b = Mid_Program(f);
    BaseSaveRecord r = Mid_Program_Record(b, f);
    for (i32 k = 0; k < 4; ++k) f[static_cast<size_t>(k)]->SetGroupInfo(nullptr);
    CmdGroupSaveRecord& waiting = r.groups[0].command;
    waiting = {.current = -1, .records = {{0, 11, 100000000, 0, 0}, {0, 3, 100, 200, 0}}};
    Base* loaded = Load_Target();
    ASSERT_EQ(Load_Base(loaded, r.str()), 1);
    auto* g = static_cast<CmdGroup*>(loaded->firstChild);
    g->OnUnitIdle(f[3]);
    EXPECT_EQ(g->current, 0);
    EXPECT_EQ(g->waitUntil, INT32_MAX);
    GameTick = 2000000000;
    g->Poll();
    EXPECT_EQ(g->current, 0) << "the wait ended before the clock did";
}

TEST_F(CmdGroupSave, ATruncatedProgramFailsTheLoad) {
    std::vector<K2Object*> f;
    Base* b = Mid_Program(f);
    const std::string saved = Save_Base(b);
    for (i32 k = 0; k < 4; ++k) f[static_cast<size_t>(k)]->SetGroupInfo(nullptr);
    // Cut inside the newer group's records.
    EXPECT_EQ(Load_Base(Load_Target(), saved.substr(0, 100)), 0);
}

}  // namespace
