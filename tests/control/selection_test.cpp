// The selection's slots, clicks and rectangles, and whose units the local
// player may command.
#include "control/select/player_control.h"
#include "tests/control/select_fixture.h"

namespace select_test {
namespace {

// Drives the selection through pieces, clicks, rectangles and the shift key, and checks it from
// two sides: the marker each piece keeps and the shared slots behind GetSelectedCount. A test
// starts with nothing selected, as SetUp resets Unit_Control. Tests that hold shift release it at
// their end, because the key state changes what later clicks and rectangles do. The last test
// leaves the slots alone and asks only which teams' units may be commanded.
class Selection : public SelectEnv {};

TEST_F(Selection, SlotsHoldAtMost32AndRefillFromTheLowest) {
    std::vector<Piece*> units;
    for (i32 i = 0; i < 33; ++i) units.push_back(Add(1001, 100 + i, 100));
    for (i32 i = 0; i < 32; ++i) units[i]->JoinSelection();
    EXPECT_EQ(GetSelectedCount(), 32);
    // The 33rd unit is refused both when added directly and through its own JoinSelection, which
    // then leaves its marker at 0.
    EXPECT_EQ(AddToSelection(units[32]), 0);
    units[32]->JoinSelection();
    EXPECT_EQ(units[32]->marker, 0);
    EXPECT_EQ(AddToSelection(units[5]), 0);  // already there
    EXPECT_EQ(GetSelectedCount(), 32);

    // A freed slot is the first one a newcomer takes; the first selected is
    // the lowest occupied slot.
    units[0]->LeaveSelection();
    // Slots 0 and 7 are now free, so the first occupied one is slot 1. The newcomer takes slot 0
    // and becomes the first selected, which shows that slot order is not the order of joining.
    units[7]->LeaveSelection();
    EXPECT_EQ(GetFirstSelected(), units[1]);
    units[32]->JoinSelection();
    EXPECT_EQ(Unit_Control.selected[0], units[32]);
    EXPECT_EQ(GetFirstSelectedUnitId(), units[32]->InstanceIndex());
    // This unit has already left, so removing it again reports 0. The count is 32 - 2 + 1 = 31.
    EXPECT_EQ(RemoveFromSelection(units[0]), 0);
    EXPECT_EQ(GetSelectedCount(), 31);
}

TEST_F(Selection, EmptyingTheSelectionCancelsPlacement) {
    Piece* a = Add(1001, 100, 100);
    Piece* b = Add(1001, 120, 100);
    a->JoinSelection();
    b->JoinSelection();
    a->LeaveSelection();
    // One unit remains, so nothing is cancelled yet; only the removal that empties the selection
    // calls the hook.
    EXPECT_EQ(Count_Of("cancel placement"), 0);
    DeselectAll();
    EXPECT_EQ(Count_Of("cancel placement"), 1);
    EXPECT_EQ(GetSelectedCount(), 0);
    EXPECT_EQ(b->marker, 0);
    EXPECT_EQ(GetFirstSelectedUnitId(), -1);
}

TEST_F(Selection, SummaryCountsEightKindsExactly) {
    const u16 kinds[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
    // 18 pieces over nine kinds make two of each. The summary holds eight kinds, so the ninth,
    // 1009, is left out and the total is 16 of 18 selected.
    for (i32 i = 0; i < 18; ++i) Add(kinds[i % 9], 100 + i, 100)->JoinSelection();
    SelectionKind out[9] = {};
    ASSERT_EQ(GetSelectionSummary(out), 1);
    i32 total = 0;
    for (i32 k = 0; k < 8; ++k) {
        EXPECT_EQ(out[k].id, kinds[k]);
        EXPECT_EQ(out[k].count, 2);
        total += out[k].count;
    }
    EXPECT_LE(total, GetSelectedCount());
    DeselectAll();
    EXPECT_EQ(GetSelectionSummary(out), 0);
}

TEST_F(Selection, FirstSelectedMustBeALiveUnit) {
    Piece* a = Add(1001, 100, 100);
    a->JoinSelection();
    // The piece stays in its slot while its life state changes. The lookup then ends in a fatal
    // report instead of returning -1 as it does for an empty selection.
    a->SetLifeState(1);
    EXPECT_EQ(Fatal_Of([] { GetFirstSelectedUnitId(); }).code, 2053571);
}

// Shift adds only own mobile objects to an own mobile selection.
TEST_F(Selection, ShiftClickJoinsOnlyOwnCompany) {
    Piece* own = Add(1001, 100, 100);
    Piece* own2 = Add(1001, 140, 100);
    Piece* enemy = Add(1001, 180, 100, 1);
    Piece* hall = Add(1501, 220, 100);
    hall->structure = 1;

    // With a foreign unit selected, a shift-click on an own unit neither joins it nor replaces the
    // selection.
    enemy->JoinSelection();
    Key(KEY_LSHIFT, true);
    SelectClickedObject(own, 1);
    EXPECT_EQ(own->marker, 0);
    EXPECT_EQ(GetSelectedCount(), 1);
    DeselectAll();

    own->JoinSelection();
    SelectClickedObject(hall, 1);  // a structure that is no turret
    EXPECT_EQ(hall->marker, 0);
    SelectClickedObject(own2, 1);
    EXPECT_EQ(own2->marker, 1);
    // own2 stays selected, so the count goes from 2 back to 1.
    SelectClickedObject(own, 1);  // shift on a selected one takes it out
    EXPECT_EQ(own->marker, 0);
    EXPECT_EQ(GetSelectedCount(), 1);
    Key(KEY_LSHIFT, false);
}

// A second click on the one own selected unit within 499 ms adds its kind in
// the view; at 500 ms it is a new single click.
TEST_F(Selection, DoubleClickSelectsTheKindOnScreen) {
    for (const u32 gap : {499u, 500u}) {
        SCOPED_TRACE(gap);
        // Both gaps run in one test, so the pieces, the selection and the click records of the
        // first pass are cleared; otherwise its clicks could pair with those of the second.
        pieces.clear();
        Piece* a = Add(1005, 100, 100);
        Add(1005, 160, 120);
        Add(1005, 200, 140);
        Add(1006, 220, 100);
        Add(1005, 600, 100);  // out of the view (0..255)
        DeselectAll();
        Clear_Click_Records();
        SelectClickedObject(a, 1);
        EXPECT_EQ(GetSelectedCount(), 1);
        Platform_Clock_Advance(gap);
        SelectClickedObject(a, 1);
        // At 499 ms the clicked unit and the two others of kind 1005 in view make 3. The 1006 is
        // another kind, and the 1005 at x = 600 lies outside the view.
        EXPECT_EQ(GetSelectedCount(), gap == 499 ? 3 : 1);
    }
}

TEST_F(Selection, ClickIgnoresUnselectableKinds) {
    for (const u16 id : {1128, 1560, 1573, 1700, 1812}) {
        Piece* p = Add(id, 100, 100);
        SelectClickedObject(p, 1);
        EXPECT_EQ(p->marker, 0) << id;
    }
    Piece* turret = Add(1561, 100, 100);
    SelectClickedObject(turret, 1);
    EXPECT_EQ(turret->marker, 1);
    // The count covers the whole test, so the refused clicks before it logged no "panel 1" either.
    EXPECT_EQ(Count_Of("panel 1"), 1);
}

TEST_F(Selection, RectangleReplacesOrWithShiftAdds) {
    Piece* a = Add(1001, 100, 100);
    Piece* b = Add(1001, 120, 100);
    Piece* c = Add(1002, 140, 100);
    Piece* enemy = Add(1002, 160, 100, 1);
    a->JoinSelection();
    K2Object* caught[] = {b, c};
    // Without shift the caught units replace the old selection: a leaves, b and c join.
    SelectUnits(caught, 2, 1);
    EXPECT_EQ(a->marker, 0);
    EXPECT_EQ(GetSelectedCount(), 2);
    Key(KEY_LSHIFT, true);
    K2Object* foreign[] = {enemy};
    SelectUnits(foreign, 1, 1);
    EXPECT_EQ(enemy->marker, 0);
    K2Object* more[] = {a};
    // With shift held, a is added to b and c, giving 3, while the enemy before it was ignored.
    SelectUnits(more, 1, 1);
    EXPECT_EQ(GetSelectedCount(), 3);
    Key(KEY_LSHIFT, false);
    // Drops c, the only 1002, and keeps a and b; the next call then takes out one of those two.
    KeepSelectedOfKind(1001, 1);
    EXPECT_EQ(GetSelectedCount(), 2);
    DeselectFirstOfKind(1001);
    EXPECT_EQ(GetSelectedCount(), 1);
}

// Who the local player (team 0) may command, by game mode and alliances.
TEST_F(Selection, PlayerControlFollowsTeamsAndMode) {
    GameInfoManager* info = GetGameInfoManager();
    Add_Teams(2);  // teams 2 and 3 besides 0 and 1
    struct Case {
        const char* name;
        i32 subType;
        bool mutual;
        bool computer;
        bool defeated;
        i32 team;
        i32 expected;
    };
    // Team 0 is always allied with team 1 in the loop, so the mutual column alone decides whether
    // the alliance runs both ways. Team 4 is the first number past the four teams present.
    const Case cases[] = {
        {"own team", 0, false, false, false, 0, 1},
        {"another team, no sharing", 0, true, false, false, 1, 0},
        {"shared control, mutual human ally", 2, true, false, false, 1, 1},
        {"shared control, one-sided alliance", 2, false, false, false, 1, 0},
        {"shared control, computer ally", 2, true, true, false, 1, 0},
        {"defeated local team, own units", 2, true, false, true, 0, 0},
        {"defeated local team, ally", 2, true, false, true, 1, 0},
        {"team beyond the game", 2, true, false, false, 4, 0},
        {"negative team", 0, false, false, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all of these fields anew, so none depends on the case before it.
        info->subType = c.subType;
        Team_(0)->allied[1] = true;
        Team_(1)->allied[0] = c.mutual;
        Team_(1)->computer = c.computer;
        Team_(0)->defeated = c.defeated;
        EXPECT_EQ(CanUsePlayerControl(c.team), c.expected);
    }
}

}  // namespace
}  // namespace select_test
