// The global list of structures under construction: entries, the team's
// list kept alongside, a full list, a second entry, and its save.
#include <gtest/gtest.h>

#include "core/save/save_load_manager.h"
#include "tests/units/place_fixture.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/sav_writer.h"

using namespace place_test;

namespace {

// Drives the global construction list through its add, remove, clear and save calls, with the team
// hooks swapped for recorders that append to Calls, so a test sees both the list's slots and what
// the team was told. Save_List writes the list through a real save file and hands back the raw
// payload, while Load_List wraps chosen bytes in the same block and feeds them to the loader. The
// list is global state, so tests clear it between phases and also write slots directly to set up a
// starting point.
class Construction : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        Unit_Place_Hooks.addConstruction = [](i32 team, K2Object* s) {
            Calls.push_back("team " + std::to_string(team) + " add " + std::to_string(s->ID()));
        };
        Unit_Place_Hooks.removeConstruction = [](i32 team, K2Object* s) {
            Calls.push_back("team " + std::to_string(team) + " remove " + std::to_string(s->ID()));
        };
    }
    static constexpr u32 BLOCK = 4000;
    // The list saved alone in a block; the block's bytes.
    std::string Save_List() const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("LIST").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(BLOCK), 1);
        EXPECT_EQ(ConstructionList_SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("LIST.SAV");
        const SavEntry e = Sav_Read_Entry(file, BLOCK);
        // The entry's first 4 bytes precede the payload and count in its length, so both numbers
        // shift by 4 to leave just what ConstructionList_SL wrote.
        return file.substr(e.offset + 4, e.length - 4);
    }
    // Returns the loader's own result, 1 or 0, so that a test can expect a refusal; the checks
    // inside cover only the opening and finding of the block.
    i32 Load_List(const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(BLOCK), 1);
        return ConstructionList_SL(&s);
    }
};

TEST_F(Construction, EntriesFillTheFirstGapAndTheTeamListFollows) {
    PlaceUnit* a = Make(1502, {}, 2);
    PlaceUnit* b = Make(1503, {}, 4);
    PlaceUnit* c = Make(1504, {}, 4);
    EXPECT_EQ(AddToConstructionList(a), 1);
    EXPECT_EQ(AddToConstructionList(b), 1);
    EXPECT_EQ(RemoveFromConstructionList(a), 1);
    // The second removal finds no entry and returns 0, yet the team hook is still told, which is
    // why "team 2 remove 1502" stands twice in the expected calls.
    EXPECT_EQ(RemoveFromConstructionList(a), 0);
    EXPECT_EQ(AddToConstructionList(c), 1);
    // The removal of a left slot 0 empty while b stayed in slot 1, so c takes slot 0 rather than
    // the next unused slot.
    EXPECT_EQ(ConstructionList[0], c);
    EXPECT_EQ(ConstructionList[1], b);
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"team 2 add 1502", "team 4 add 1503", "team 2 remove 1502",
                                        "team 2 remove 1502", "team 4 add 1504"}));
    EXPECT_EQ(ClearConstructionList(), 1);
    for (K2Object* entry : ConstructionList) EXPECT_EQ(entry, nullptr);
}

TEST_F(Construction, AFullListRefusesButTheTeamKeepsTheEntry) {
    PlaceUnit* s = Make(1502);
    // The slots are written directly because AddToConstructionList would end in a fatal error on
    // the second copy of s.
    for (K2Object*& entry : ConstructionList) entry = s;
    PlaceUnit* more = Make(1503);
    Calls.clear();
    EXPECT_EQ(AddToConstructionList(more), 0);
    // The team is told even though the global list returned 0.
    EXPECT_EQ(Calls, std::vector<std::string>{"team 1 add 1503"});
    ClearConstructionList();
    // Placement goes on when the list is full.
    for (K2Object*& entry : ConstructionList) entry = s;
    PlaceUnit* placed = Make(1504, {.buildTime = 1});
    EXPECT_EQ(placed->Place(Pack_XY(100, 100), 0), 1);
    ClearConstructionList();
}

TEST_F(Construction, AStructureListedTwiceIsFatal) {
    PlaceUnit* s = Make(1502);
    // This must succeed, or the add below would not be a duplicate.
    ASSERT_EQ(AddToConstructionList(s), 1);
    defs_test::Expect_Fatal([&] { AddToConstructionList(s); }, 77769999);
}

TEST_F(Construction, TheListIsSavedByInstanceIndex) {
    PlaceUnit* a = Make(1502);
    PlaceUnit* b = Make(1503);
    ConstructionList[0] = a;
    ConstructionList[5] = b;
    const std::string bytes = Save_List();
    ByteWriter want;
    // The block has a fixed size: an empty slot is written as -1, and an entry keeps its position,
    // here slots 0 and 5.
    for (i32 i = 0; i < CONSTRUCTION_LIST_SIZE; ++i)
        want.i32(i == 0 ? a->InstanceIndex() : (i == 5 ? b->InstanceIndex() : -1));
    EXPECT_EQ(bytes, want.str());

    ClearConstructionList();
    // A leftover entry in a slot saved as -1; the load has to empty it, not merely fill the slots
    // that are named.
    ConstructionList[7] = a;
    ASSERT_EQ(Load_List(bytes), 1);
    EXPECT_EQ(ConstructionList[0], a);
    EXPECT_EQ(ConstructionList[5], b);
    EXPECT_EQ(ConstructionList[7], nullptr);
}

TEST_F(Construction, ALoadNamingNoObjectFails) {
    // Only -1 means an empty slot, so -2 is as bad as an index past the objects.
    for (i32 bad : {4000, -2, 1 << 20}) {
        SCOPED_TRACE(bad);
        ByteWriter file;
        for (i32 i = 0; i < CONSTRUCTION_LIST_SIZE; ++i) file.i32(i == 3 ? bad : -1);
        EXPECT_EQ(Load_List(file.str()), 0);
    }
    ByteWriter shortFile;
    shortFile.i32(-1);
    EXPECT_EQ(Load_List(shortFile.str()), 0);
    // A list cut short after a good entry leaves nothing half read.
    PlaceUnit* site = Make(1502);
    ByteWriter cut;
    cut.i32(site->InstanceIndex());
    EXPECT_EQ(Load_List(cut.str()), 0);
    EXPECT_EQ(ConstructionList[0], nullptr);
}

// Entries of a loaded list are searched by pointer ever after: a dead or
// foreign object, or one named twice, would outlive its entry.
TEST_F(Construction, ALoadNamingNoLiveStructureOrOneTwiceFailsAndLeavesTheListEmpty) {
    PlaceUnit* site = Make(1502);
    PlaceUnit* other = Make(1503);
    PlaceUnit* unit = Make(1001);
    PlaceUnit* dead = Make(1504);
    dead->lifeState = 1;
    struct Case {
        const char* what;
        std::vector<PlaceUnit*> entries;
        i32 loaded;
    };
    const Case cases[] = {
        {"two structures", {site, other}, 1},
        {"a unit", {site, unit}, 0},
        {"a dead structure", {dead}, 0},
        {"one structure twice", {site, other, site}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteWriter file;
        for (i32 i = 0; i < CONSTRUCTION_LIST_SIZE; ++i)
            file.i32(i < static_cast<i32>(c.entries.size()) ? c.entries[i]->InstanceIndex() : -1);
        ASSERT_EQ(Load_List(file.str()), c.loaded);
        for (i32 i = 0; i < CONSTRUCTION_LIST_SIZE; ++i) {
            // After a failed load the wanted list is empty throughout, including a valid site in
            // slot 0 and the two entries the first case left behind.
            K2Object* want =
                c.loaded && i < static_cast<i32>(c.entries.size()) ? c.entries[i] : nullptr;
            EXPECT_EQ(ConstructionList[i], want) << i;
        }
    }
}

}  // namespace
