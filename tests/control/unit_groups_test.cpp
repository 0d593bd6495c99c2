// Stored groups, their recall and centring, Tab cycling, the quick
// selections of the view and the unit-control save.
#include <string>

#include "control/command/command_queue.h"
#include "control/select/select_internal.h"
#include "core/save/save_load_manager.h"
#include "tests/control/select_fixture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/unit_control_record.h"
#include "units/unit/construction_list.h"

namespace select_test {
namespace {

// Checks stored groups, Tab cycling, the quick selections and the saved form of the unit control.
// Tests add pieces, select them with JoinSelection, call the selection functions directly and read
// the result from the counts, the markers and masks on the pieces, the log and the view origin.
// All of these work on the one global Unit_Control, so many tests deselect between steps.
// UnitControlSave adds a file on disk, comparing what is saved with a record built by hand and
// loading records that a save would not produce.
class Groups : public SelectEnv {
  protected:
    // The pieces stand 4 apart in one row: a squad of 32 from x = 100 ends at 100 + 4 * 31 = 224.
    std::vector<Piece*> Squad(i32 n, u16 id = 1001, i32 x = 100) {
        std::vector<Piece*> out;
        for (i32 i = 0; i < n; ++i) out.push_back(Add(id, x + 4 * i, 100));
        return out;
    }
    // The value is read through the returned pointer while v still exists, so that pointer may
    // well be to v itself.
    static u32 View() {
        u32 v = 0;
        return *Map_GetViewOrigin(&v);
    }
};

TEST_F(Groups, FullSelectionRecallsIntoTheSameSlots) {
    auto units = Squad(32);
    for (Piece* u : units) u->JoinSelection();
    units[3]->LeaveSelection();  // slot 3 free, then taken again by the same unit
    units[3]->JoinSelection();
    // Selected() keeps the empty slots and the order, so the comparison after the recall covers
    // the positions and not just the members.
    const auto before = Selected();
    Store_Unit_Group(7);
    EXPECT_EQ(Count_Unit_Group(7), 32);
    // Group 7 shows as bit 8 of the mask, one above its number.
    for (Piece* u : units) EXPECT_EQ(u->groupMask, 1 << 8);
    DeselectAll();
    RestoreUnitGroup(7);
    EXPECT_EQ(Selected(), before);

    // Storing a smaller selection under the same key drops the old members.
    DeselectAll();
    units[0]->JoinSelection();
    Store_Unit_Group(7);
    EXPECT_EQ(Count_Unit_Group(7), 1);
    EXPECT_EQ(units[0]->groupMask, 1 << 8);
    EXPECT_EQ(units[1]->groupMask, 0);
}

TEST_F(Groups, RecallCentresOnlyOnTheSecondPressInARow) {
    auto a = Squad(2, 1001, 600);  // far right: centring moves the view
    auto b = Squad(2, 1001, 100);
    a[0]->JoinSelection();
    a[1]->JoinSelection();
    Store_Unit_Group(3);
    DeselectAll();
    b[0]->JoinSelection();
    Store_Unit_Group(4);

    const u32 home = View();
    // In 3, 3 the key is repeated and the view moves; in 3, 4, 3 the press of 4 breaks the row, so
    // the last 3 only selects. Comparing with home relies on home being the same origin as the (0,
    // 0) each case scrolls to.
    for (const auto& [sequence, centres] :
         std::vector<std::pair<std::vector<i32>, bool>>{{{3, 3}, true}, {{3, 4, 3}, false}}) {
        Map_ScrollTo(P(0, 0));
        // Without this the second case would begin with 3 remembered from the first, and its first
        // press would already centre.
        Unit_Control.lastGroup = NO_GROUP;
        for (i32 g : sequence) RestoreUnitGroup(g);
        EXPECT_EQ(View() != home, centres) << sequence.size();
    }
    // Alt + digit always centres.
    Map_ScrollTo(P(0, 0));
    // The loop ended on group 3, so group 4 goes in between; the call for 3 then centres without
    // repeating the recall before it.
    RestoreUnitGroupAndCentre(4);
    RestoreUnitGroupAndCentre(3);
    EXPECT_NE(View(), home);
}

TEST_F(Groups, ForeignFirstObjectStoresAndPlaysNothing) {
    Piece* enemy = Add(1001, 100, 100, 1);
    Piece* own = Add(1001, 120, 100);
    enemy->JoinSelection();
    own->JoinSelection();
    Store_Unit_Group(2);
    EXPECT_EQ(Count_Unit_Group(2), 0);
    EXPECT_EQ(own->groupMask, 0);
    EXPECT_TRUE(g_log.empty() || Count_Of("sound 117") == 0);
    // A search by rfind from position 0 can only match at the start, so 0 means that the entry
    // begins with "sound". Other entries, such as panel events, are allowed.
    for (const std::string& s : g_log) EXPECT_NE(s.rfind("sound", 0), 0u) << s;
}

TEST_F(Groups, GroupVoiceFollowsTheTribe) {
    struct Case {
        u16 id;
        i32 g;
        i32 sound;
    };
    // The sound is a base for the kind plus the key, with key 0 counted as 10. For 1001 that is
    // 115 + 2 = 117 and 115 + 10 = 125, for 1003 it is 126 + 5 = 131 and 126 + 10 = 136, and for
    // 1055 it is 136 + 9 = 145 and 136 + 10 = 146.
    const Case cases[] = {{1001, 2, 117}, {1001, 0, 125}, {1003, 5, 131},
                          {1003, 0, 136}, {1055, 9, 145}, {1055, 0, 146}};
    for (const Case& c : cases) {
        DeselectAll();
        g_log.clear();
        Add(c.id, 100, 100)->JoinSelection();
        Store_Unit_Group(c.g);
        // The whole log is compared, so adding and selecting the piece may not log anything
        // either.
        EXPECT_EQ(g_log, std::vector<std::string>{"sound " + std::to_string(c.sound)}) << c.id;
    }
}

TEST_F(Groups, EmptyGroupsAndBadNumbers) {
    Add(1001, 100, 100)->JoinSelection();
    RestoreUnitGroup(5);  // empty: deselects, panel event 19
    EXPECT_EQ(GetSelectedCount(), 0);
    EXPECT_EQ(Count_Of("panel 19"), 1);
    // A bad number is a fatal error and not an empty result. Group 10, which Tab uses, can still
    // be counted, so 11 is the first number past it.
    EXPECT_EQ(Fatal_Of([] { Count_Unit_Group(11); }).text, "Invalid group ID in Count_Unit_Group");
    // The empty recall above dropped the selection, so a unit is selected again to give the store
    // something to keep.
    Add(1001, 120, 100)->JoinSelection();
    EXPECT_EQ(Fatal_Of([] { Store_Unit_Group(11); }).text, "Invalid Group ID in Store_Unit_Group");
}

TEST_F(Groups, AddingAGroupBringsOnlyMobileMembersToASelection) {
    Piece* u = Add(1001, 100, 100);
    Piece* hall = Add(1501, 140, 100);
    hall->structure = 1;
    Piece* other = Add(1002, 180, 100);
    u->JoinSelection();
    hall->JoinSelection();
    Store_Unit_Group(1);
    DeselectAll();
    other->JoinSelection();
    AddUnitGroupToSelection(1);
    // Both u and hall are members of group 1, but a structure is left out while something else is
    // already selected.
    EXPECT_EQ(u->marker, 1);
    EXPECT_EQ(hall->marker, 0);
    DeselectAll();
    AddUnitGroupToSelection(1);  // an empty selection takes every member
    EXPECT_EQ(GetSelectedCount(), 2);
}

TEST_F(Groups, LeavingTheGameLeavesEveryGroup) {
    auto units = Squad(3);
    for (Piece* u : units) u->JoinSelection();
    Store_Unit_Group(0);
    // A unit may be in several groups at once; storing group 6 does not take it out of group 0.
    Store_Unit_Group(6);
    RemoveUnitFromGroups(units[1]);
    EXPECT_EQ(units[1]->groupMask, 0);
    EXPECT_EQ(Count_Unit_Group(0), 2);
    EXPECT_EQ(Count_Unit_Group(6), 2);
    DeselectAll();
    RestoreUnitGroup(6);
    EXPECT_EQ(GetSelectedCount(), 2);
    EXPECT_EQ(units[1]->marker, 0);
}

// Five units of two kinds: Tab keeps them as group 10 and selects the other
// kind, then the first again.
TEST_F(Groups, TabCyclesTheKindsOfAMixedSelection) {
    auto small = Squad(3, 1001, 100);
    auto big = Squad(2, 1002, 140);
    for (Piece* u : small) u->JoinSelection();
    for (Piece* u : big) u->JoinSelection();
    CycleSelection();
    EXPECT_EQ(Unit_Control.tabMode, TAB_KINDS);
    // Group 10 keeps all five units, which lets the next Tab find the first kind although only the
    // other one is selected by then.
    EXPECT_EQ(Count_Unit_Group(TAB_GROUP), 5);
    EXPECT_EQ(GetSelectedCount(), 2);
    for (Piece* u : big) EXPECT_EQ(u->marker, 1);
    CycleSelection();
    EXPECT_EQ(GetSelectedCount(), 3);
    for (Piece* u : small) EXPECT_EQ(u->marker, 1);
}

TEST_F(Groups, TabStepsThroughAUniformSelection) {
    auto units = Squad(3);
    units[1]->dormant = 1;
    for (Piece* u : units) {
        u->JoinSelection();
        u->dormant = 0;
    }
    units[1]->dormant = 1;
    CycleSelection();
    EXPECT_EQ(Unit_Control.tabMode, TAB_UNITS);
    std::vector<K2Object*> visited;
    // Each pass records what the previous Tab selected and then presses again, so the last press
    // goes unrecorded.
    for (i32 i = 0; i < 3; ++i) {
        ASSERT_EQ(GetSelectedCount(), 1);
        visited.push_back(GetFirstSelected());
        CycleSelection();
    }
    // The dormant one is passed over.
    EXPECT_EQ(visited, (std::vector<K2Object*>{units[2], units[0], units[2]}));
}

TEST_F(Groups, TabOnOneUnitGoesToTheNextOfItsKind) {
    Piece* a = Add(1001, 100, 100);
    Add(1002, 120, 100);
    // Placed far from the view, so that centring on it has to move the origin.
    Piece* c = Add(1001, 700, 600);
    a->JoinSelection();
    CycleSelection();
    EXPECT_EQ(Unit_Control.tabMode, TAB_SINGLE);
    EXPECT_EQ(GetFirstSelected(), c);
    EXPECT_NE(View(), P(0, 0));  // centred on it
}

TEST_F(Groups, QuickSelectionsOfTheView) {
    KindDef fighter(1040, 32);
    KindDef worker(1080, 32);
    Piece* f = Add(1040, 100, 100);
    f->definition = &fighter;
    Piece* w = Add(1080, 120, 100);
    w->definition = &worker;
    Piece* flyer = Add(1041, 140, 100);
    flyer->layer = 1;
    Piece* listed = Add(1053, 160, 100);
    Piece* hall = Add(1501, 180, 100);
    hall->structure = 1;
    Piece* tower = Add(1517, 200, 100);  // a turret kind
    tower->structure = 1;
    Add(1040, 600, 100)->definition = &fighter;     // outside the view
    Add(1040, 110, 110, 1)->definition = &fighter;  // not own
    struct Case {
        const char* name;
        void (*select)(i32);
        std::vector<Piece*> expected;
    };
    // The hall is missing from "own" because it is a structure, while the tower is a structure too
    // but gets in by its turret kind. The expected order is the order in which the pieces were
    // added.
    const Case cases[] = {
        {"own", SelectOwnUnitsOnScreen, {f, w, flyer, listed, tower}},
        {"flyers", SelectFlyersOnScreen, {flyer}},
        {"fighters", SelectFightersOnScreen, {f}},
        {"workers", SelectWorkersOnScreen, {w}},
        {"listed", SelectListedUnitsOnScreen, {listed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hall is in none of the expected lists, so selecting it first shows that a quick
        // selection replaces the old selection.
        hall->JoinSelection();
        c.select(0);
        std::vector<K2Object*> expected(c.expected.begin(), c.expected.end());
        std::vector<K2Object*> got;
        // Empty slots are dropped, so the comparison covers members and order but not slot
        // numbers.
        for (K2Object* o : Selected())
            if (o) got.push_back(o);
        EXPECT_EQ(got, expected);
        DeselectAll();
    }
}

TEST_F(Groups, NextStructureOfAKindWrapsAround) {
    Piece* a = Add(1516, 100, 100);
    Piece* b = Add(1542, 700, 600);
    Add(1515, 120, 100);
    for (Piece* p : {a, b}) p->structure = 1;
    // Two ids, 1516 and 1542, answer to 68, and 1515 does not. With nothing selected the search
    // yields a; after that it goes on from the selected structure and wraps round after b.
    SelectNextStructureOfKind(68);
    EXPECT_EQ(GetFirstSelected(), a);
    SelectNextStructureOfKind(68);
    EXPECT_EQ(GetFirstSelected(), b);
    SelectNextStructureOfKind(68);
    EXPECT_EQ(GetFirstSelected(), a);
}

TEST_F(Groups, NextHeroSkipsForeignSleepingAndCarried) {
    Piece* a = Add(1030, 100, 100);
    Piece* enemy = Add(1030, 120, 100, 1);
    Piece* asleep = Add(1030, 140, 100);
    Piece* carried = Add(1030, 160, 100);
    Piece* d = Add(1030, 180, 100);
    Add(1001, 200, 100);  // no hero
    // The three pieces between a and d are heroes as well, so each is passed over for its own
    // reason: the team, dormant or loaded.
    for (Piece* p : {a, enemy, asleep, carried, d}) p->hero = 1;
    asleep->dormant = 1;
    carried->loaded = 1;
    std::vector<K2Object*> visited;
    for (i32 i = 0; i < 3; ++i) {
        SelectNextHero();
        visited.push_back(GetFirstSelected());
    }
    EXPECT_EQ(visited, (std::vector<K2Object*>{a, d, a}));
}

TEST_F(Groups, ViewPositions) {
    Map_ScrollTo(P(128, 64));
    StoreViewPosition(2);
    Map_ScrollTo(P(0, 0));
    RecallViewPosition(2);
    EXPECT_EQ(View(), P(128, 64));
    // A slot out of range is ignored, not fatal as a bad group number is, and the view stays at
    // (128, 64).
    StoreViewPosition(5);  // no such slot
    RecallViewPosition(-1);
    EXPECT_EQ(View(), P(128, 64));
}

class UnitControlSave : public Groups {
  protected:
    // One function, SLUnitControlVar, serves both directions and takes the direction from how the
    // manager was opened. The result is true only if the file opens, block 4000 is begun or found,
    // and that function returns nonzero; a block is ended only when saving.
    bool Run(bool load) {
        SaveLoadManager s;
        if (load) {
            if (s.Open4Load(Path().c_str()) != 1 || !s.GotoBlock(4000)) return false;
        } else if (!s.Open4Save(Path().c_str()) || !s.BeginBlock(4000)) {
            return false;
        }
        const i32 ok = SLUnitControlVar(&s);
        if (!load) s.EndBlock();
        s.Close();
        return ok != 0;
    }
    // The saved block's bytes after its id word.
    std::string Saved_Block() const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(Path().c_str()), 1);
        // The block with id 4000 is addressed by the number 4 here. Its id word takes 4 bytes, so
        // the offset goes up by 4 and the length down by 4.
        const u32 offset = s.BlockOffset(4) + 4;
        const u32 length = s.BlockLength(4) - 4;
        s.Close();
        return dir.read("SAVE.SAV").substr(offset, length);
    }
    void Write(const UnitControlRecord& r) const {
        // The construction list has to follow the record, because the block holds both and the
        // load reads them as one part.
        ASSERT_TRUE(SavWriter().block(4000, r.str() + No_Construction()).save(Path() + ".SAV"));
    }
    // The path has no extension because the manager adds .SAV; Write and Saved_Block deal with the
    // file by its full name and must spell it out.
    std::string Path() const { return dir.file("SAVE"); }
    // The empty construction list that closes the part: -1 in every entry.
    static std::string No_Construction() { return std::string(CONSTRUCTION_LIST_SIZE * 4, '\xff'); }
    TempDir dir;
};

TEST_F(UnitControlSave, KeepsSelectionGroupsCommandsAndViews) {
    auto units = Squad(3);
    units[0]->JoinSelection();
    units[2]->JoinSelection();
    Store_Unit_Group(4);
    units[1]->JoinSelection();
    units[0]->LeaveSelection();  // slot 0 empty: saved as -1
    // Cmd and the OrderRecord below take their values in the same order. The unit is named by
    // instance index, not by pointer, so it needs no translation on saving.
    Unit_Control.pending[1] = Cmd{1, 77, 3000, 0, units[2]->InstanceIndex(), 5, 6, 7, 300, 200, 4};
    Unit_Control.viewPositions[4] = P(128, 64);
    Unit_Control.pendingOrderId = 2301;
    Unit_Control.rangeMarkerOwner = units[1]->InstanceIndex();
    MapPointX = 40;
    MapPointY = 50;
    // The copy holds object pointers. The units outlive the reset, so the load must turn the saved
    // indexes back into these same pointers.
    const UnitControlState saved = Unit_Control;
    ASSERT_TRUE(Run(false));

    // The block against the record written field by field.
    UnitControlRecord r;
    r.mapPoint = P(40, 50);
    // units[2] joined second and units[1] third, so they sit in slots 1 and 2. The count is the
    // number of objects, 2, and not the highest slot in use.
    r.selectedCount = 2;
    r.selected[1] = units[2]->InstanceIndex();
    r.selected[2] = units[1]->InstanceIndex();
    r.pending[1] = OrderRecord{1, 77, 3000, 0, units[2]->InstanceIndex(), 5, 6, 7, 300, 200, 4};
    r.viewPositions[4] = P(128, 64);
    r.pendingOrderId = 2301;
    r.rangeMarkerOwner = units[1]->InstanceIndex();
    r.groups[4].count = 2;
    r.groups[4].members[0] = units[0]->InstanceIndex();
    r.groups[4].members[1] = units[2]->InstanceIndex();
    EXPECT_EQ(Saved_Block(), r.str() + No_Construction());

    ResetUnitControl();
    // The reset keeps the view positions, so this one is cleared by hand; otherwise the check
    // after the load would pass on the old value.
    Unit_Control.viewPositions[4] = 0;
    ASSERT_TRUE(Run(true));
    EXPECT_EQ(Selected(), std::vector<K2Object*>(saved.selected, saved.selected + MAX_SELECTED));
    EXPECT_EQ(Unit_Control.selected[0], nullptr);
    EXPECT_EQ(Unit_Control.selectedCount, 2);
    EXPECT_EQ(Unit_Control.pending[1].code, 3000);
    EXPECT_EQ(Unit_Control.pending[1].unit, units[2]->InstanceIndex());
    EXPECT_EQ(Unit_Control.pending[1].z, 4);
    EXPECT_EQ(Unit_Control.viewPositions[4], P(128, 64));
    EXPECT_EQ(Unit_Control.pendingOrderId, 2301);
    EXPECT_EQ(Unit_Control.rangeMarkerOwner, units[1]->InstanceIndex());
    EXPECT_EQ(MapPointX, 40);
    EXPECT_EQ(Count_Unit_Group(4), 2);
    EXPECT_EQ(Unit_Control.groups[4].members[1], units[2]);
}

// A loaded index that names no live object, or a count that does not match
// its slots, fails the load and leaves the state as it was.
TEST_F(UnitControlSave, BadIndexesAndCountsFailTheLoad) {
    auto units = Squad(2);
    units[0]->JoinSelection();
    Store_Unit_Group(0);
    DeselectAll();
    // The live state differs from the records on purpose: units[1] is selected here and units[0]
    // in the records, so a load that changed the selection before failing would show.
    units[1]->JoinSelection();
    const i32 a = units[0]->InstanceIndex();
    struct Case {
        const char* name;
        void (*spoil)(UnitControlRecord&);
    };
    const Case cases[] = {
        {"index beyond the table", [](UnitControlRecord& r) { r.selected[0] = 16384; }},
        {"index of no object", [](UnitControlRecord& r) { r.selected[0] = 9000; }},
        {"negative index", [](UnitControlRecord& r) { r.selected[0] = -7; }},
        {"count above the slots", [](UnitControlRecord& r) { r.selectedCount = 2; }},
        {"more than 32 group members",
         [](UnitControlRecord& r) {
             // Every slot names a live object, so the only thing wrong is the count, one above the
             // limit of 32.
             r.groups[2].count = 33;
             r.groups[2].members.fill(r.selected[0]);
         }},
        {"group count above its members", [](UnitControlRecord& r) { r.groups[3].count = 1; }},
        {"group member of no object",
         [](UnitControlRecord& r) { r.groups[11].members[32] = 65535; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case keeps one spoilt field from carrying over into the next.
        UnitControlRecord r;
        r.selectedCount = 1;
        r.selected[0] = a;
        c.spoil(r);
        Write(r);
        EXPECT_FALSE(Run(true));
        EXPECT_EQ(Unit_Control.selected[0], units[1]);
        EXPECT_EQ(Unit_Control.selectedCount, 1);
        EXPECT_EQ(Count_Unit_Group(0), 1);
    }
    // The same record unspoilt loads.
    UnitControlRecord good;
    good.selectedCount = 1;
    good.selected[0] = a;
    Write(good);
    EXPECT_TRUE(Run(true));
    EXPECT_EQ(Unit_Control.selected[0], units[0]);
    // A load replaces the groups too: the one stored at the start is empty in the record and so
    // ends up empty.
    EXPECT_EQ(Count_Unit_Group(0), 0);
}

}  // namespace
}  // namespace select_test
