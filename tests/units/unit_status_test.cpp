// Status words and what the panel reads of them, hero item slots, the
// assignment list, and the rectangles a unit covers.
#include <gtest/gtest.h>

#include "tests/support/shape_box.h"
#include "tests/units/unit_fixture.h"

using namespace unit_test;

namespace {

class UnitStatus : public UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        Define(1005);
        Define(1003);
        // The definition must be registered before a unit of that kind is built, hence the order
        // here.
        u = new OpenUnit(1005);
    }
    OpenUnit* u = nullptr;
};

TEST_F(UnitStatus, EachMaskAnswersOnlyForItsOwnBits) {
    u->SetEffect(0x20, 0);
    EXPECT_EQ(u->TestEffect(0x20, 0), 1);
    // The same bit value in the other word is a different effect, so the two arguments must not be
    // swapped.
    EXPECT_EQ(u->TestEffect(0, 0x20), 0);
    u->ClearEffect(0x20, 0);
    u->SetEffect(0, 0x20);
    EXPECT_EQ(u->TestEffect(0x20, 0), 0);
    EXPECT_EQ(u->TestEffect(0, 0x20), 1);
    EXPECT_EQ(u->TestEffect(0x1, 0x10), 0);

    u->SetPendingEffect(0x800 | 0x4);
    // Unlike TestEffect, which answers 1, this returns the matching bits themselves: 0x804 at
    // first, then 0x4 once 0x800 is cleared.
    EXPECT_EQ(u->TestPendingEffect(0x804), 0x804);
    u->ClearPendingEffect(0x800);
    EXPECT_EQ(u->TestPendingEffect(0x804), 0x4);

    u->SetEffectLock(0x10, 0x1);
    EXPECT_EQ(u->TestEffectLock(0x10, 0), 1);
    EXPECT_EQ(u->TestEffectLock(0, 0x1), 1);
    EXPECT_EQ(u->TestEffectLock(0x1, 0x10), 0);
    u->ClearEffectLock(0x10, 0);
    EXPECT_EQ(u->TestEffectLock(0x10, 0x0), 0);
    EXPECT_EQ(u->effects1, 0u);  // locks are their own words

    // 0x19 is 0x10, 0x8 and 0x1, which ClearMindEffects removes together; 0x2 is there to show
    // that other bits survive.
    u->SetEffect(0x19 | 0x2, 0);
    u->ClearMindEffects();
    EXPECT_EQ(u->effects1, 0x2u);
}

TEST_F(UnitStatus, TheDisplayListsShowTheFirstActiveBit) {
    // A bit of the second word is reported shifted up by 32, so one i64 tells the two words apart.
    // The order of choice is neither lowest nor highest bit first: 0x2 with 0x4 shows 0x4, but
    // 0x10000000 with 0x100000 shows 0x100000. The lists choose separately, so 0x4 and a
    // second-word 0x80 both appear.
    const struct {
        u32 m1;
        u32 m2;
        i64 list1;
        i64 list2;
    } cases[] = {
        {0, 0, 0, 0},
        {0x2 | 0x4, 0, 0x4, 0},
        {0x2, 0, 0x2, 0},
        {0x10000000 | 0x100000, 0, 0x100000, 0},
        {0, 0x2 | 0x40, i64{0x2} << 32, 0},
        {0x8 | 0x1, 0, 0, 0x8},
        {0x2000 | 0x20, 0x10, 0, 0x20},
        {0, 0x80 | 0x20, 0, i64{0x20} << 32},
        {0x4, 0x80, 0x4, i64{0x80} << 32},
    };
    for (const auto& c : cases) {
        u->effects1 = c.m1;
        u->effects2 = c.m2;
        EXPECT_EQ(u->GetEffectDisplay1(), c.list1) << std::hex << c.m1 << " " << c.m2;
        EXPECT_EQ(u->GetEffectDisplay2(), c.list2) << std::hex << c.m1 << " " << c.m2;
    }
}

TEST_F(UnitStatus, ProgressKindsInTheirOrder) {
    Unit_Hooks.newWorkOrder = Recorded_Work;
    // With 30 of 120 steps remaining, the production row expects the part done, 90 / 120 = 0.75,
    // and takes its value from currentId.
    Unit_Hooks.createProducer = [](i32) -> Producer* {
        auto* p = new StandInProducer;
        p->currentId = 1017;
        p->stepRemaining = 30;
        p->stepTotal = 120;
        return p;
    };
    Define(1052);
    Define(1515);
    auto* cloner = new OpenUnit(1052);
    auto* centre = new OpenUnit(1515);
    // The comma operator defines the kind before the unit is built from it.
    auto* cc1127 = (Define(1127), new OpenUnit(1127));
    // Comes back as the ratio of the construction row.
    cloner->buildProgress = 0.5f;
    cloner->Set_Action(0);
    // Most masks pair the bit under test with one that ranks below it, so the rows pin down the
    // precedence: 0x10000 beats 0x1000, which beats 0x8000, then 0x800, then 0x4000. Kind 1127
    // answers 5 for 0x20000, the same as no progress at all, where kind 1052 answers 20.
    const struct {
        const char* name;
        OpenUnit* unit;
        u32 m1;
        i32 kind;
        float ratio;
        i32 value;
    } cases[] = {
        {"nothing", cloner, 0, 5, 0.0f, 0},
        {"upgrade before all", cloner, 0x10000 | 0x1000 | 0x8000, 11, 0.25f, 72},
        {"construction", cloner, 0x1000 | 0x8000, 7, 0.5f, 0},
        {"research", cloner, 0x8000 | 0x800, 9, 0.25f, 71},
        {"mutation", cloner, 0x800 | 0x4000, 13, 0.25f, 0},
        {"cloning", cloner, 0x4000, 15, 0.25f, 0},
        {"building", cloner, 0x20000, 20, 0.0f, 0},
        {"building 1127", cc1127, 0x20000, 5, 0.0f, 0},
        {"production", centre, 0x20000 | 0x40000, 22, 0.75f, 1017},
        {"charge", cloner, 0x20000000 | 0x2000000, 28, 0.0f, 0},
        {"conversion", cloner, 0x2000000, 26, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.unit->effects1 = c.m1;
        // Starting from -1 shows that both fields are written even when there is no progress and
        // the expected values are 0.
        ProgressInfo info{-1.0f, -1};
        EXPECT_EQ(c.unit->GetProgressInfo(&info), c.kind);
        EXPECT_FLOAT_EQ(info.ratio, c.ratio);
        EXPECT_EQ(info.value, c.value);
    }
}

TEST_F(UnitStatus, ItemCountsAndSlots) {
    Unit_Hooks.createAttacker = Hero_Weapons;
    static i32 panelEvents = 0;
    // The counter is static because the hook captures nothing, so it has to be reset by hand.
    panelEvents = 0;
    Unit_Hooks.isLocallySelected = [](K2Object*) { return 1; };
    Unit_Hooks.panelEvent = [](i32 e) { panelEvents += e == 19; };
    auto* hero = new OpenUnit(1003);
    // Taken right after the hero is built, while its attacker is still the last in the list.
    StandInAttacker* weapons = Weapons.back();

    hero->AddItemCount(21105, 2);
    hero->AddItemCount(21110, 1);
    hero->AddItemCount(3001, 1);  // not an item
    EXPECT_EQ(hero->heroItems[2].id, 21105);
    EXPECT_EQ(hero->heroItems[3].id, 21110);
    // Slots in use are counted, not pieces: the new items went to slots 2 and 3, after two that
    // were already filled. Id 3001 took no slot and raised no event 19.
    EXPECT_EQ(hero->CountItems(), 4);
    EXPECT_EQ(panelEvents, 2);

    // At 0 the two slots part ways: 21105 keeps its id with a count of 0, while 21110's slot is
    // emptied. Neither counts as an item any more.
    hero->AddItemCount(21105, -2);
    hero->AddItemCount(21110, -1);
    EXPECT_EQ(hero->heroItems[2].id, 21105);  // kept, used up
    EXPECT_EQ(hero->heroItems[2].count, 0);
    EXPECT_EQ(hero->heroItems[3].id, 0);
    EXPECT_EQ(hero->GetItemCount(21105), 0);
    EXPECT_EQ(hero->GetActiveItem(2), 0);
    EXPECT_EQ(hero->CountItems(), 2);
    // Changes to item 21105 are passed on to the weapon set under id 2105, additions and removals
    // alike; those to 21110 are not.
    EXPECT_EQ(weapons->uses, (std::vector<std::pair<i32, i32>>{{2105, 2}, {2105, -2}}));

    // A used-up slot takes the next new item.
    hero->AddItemCount(2050, 3);
    // The new item overwrites the used-up 21105 in slot 2 instead of going to the empty slot 3.
    EXPECT_EQ(hero->heroItems[2].id, 2050);
    EXPECT_EQ(hero->GetActiveItem(2), 2050);
    EXPECT_EQ(hero->GetItemCount(2050), 3);
    // Ids 2051 to 2054 fill slots 3 to 6; 2055 finds all seven taken and is dropped without an
    // error.
    for (i32 id = 2051; id < 2056; ++id) hero->AddItemCount(id, 1);
    EXPECT_EQ(hero->GetItemCount(2055), 0);  // no slot left
    EXPECT_EQ(hero->CountItems(), 7);
}

TEST_F(UnitStatus, AnEmptySlotHasNoWeapon) {
    // An empty slot reads as index 0, but 0 is also a real instance, here the fixture's unit. The
    // test needs that overlap, so it checks for it first.
    ASSERT_EQ(u->InstanceIndex(), 0);
    Unit_Hooks.createAttacker = [](ObjectDef*, i32) -> WeaponSet* {
        auto* a = new StandInAttacker;
        // The set holds the object with index 0, so a lookup that compared indexes without first
        // ruling out an empty slot would return it instead of null.
        a->weapons = {Index2Ptr(0)};
        return a;
    };
    auto* hero = new OpenUnit(1005);
    EXPECT_EQ(hero->GetItemAt(4), 0);
    EXPECT_EQ(hero->GetItemWeapon(4), nullptr);
    EXPECT_EQ(hero->GetItemWeapon(9), nullptr);
}

TEST_F(UnitStatus, ItemObjectsComeAndGo) {
    auto* hero = new OpenUnit(1003);
    auto* weapon = new Thing(2040);
    // Objects are passed by instance index; the slot then answers with both the definition id and
    // that index.
    EXPECT_EQ(hero->AddItemObject(weapon->InstanceIndex()), 1);
    EXPECT_EQ(hero->heroItems[0].id, 2040);
    EXPECT_EQ(hero->GetItemAt(0), weapon->InstanceIndex());
    // Slots run from 0 to 6; an index past either end answers 0, like an empty slot.
    EXPECT_EQ(hero->GetItemAt(7), 0);
    EXPECT_EQ(hero->GetItemAt(-1), 0);
    EXPECT_EQ(hero->AddItemObject(MAX_INSTANCES - 1), 0);
    EXPECT_EQ(hero->RemoveItemObject(weapon->InstanceIndex()), 1);
    EXPECT_EQ(hero->heroItems[0].id, 0);
    // A second removal finds nothing and answers 0.
    EXPECT_EQ(hero->RemoveItemObject(weapon->InstanceIndex()), 0);
}

// A weapon whose charge flags the test sets.
class Charged : public Thing {
  public:
    Charged(u16 kind, i32 f) : Thing(kind), flags(f) {}
    i32 GetChargeFlags() override { return flags; }
    i32 flags;
};

TEST_F(UnitStatus, ChargedWeaponsGoToTheList) {
    static std::vector<std::string> listed;
    listed.clear();
    // The first number logged is the hero's kind, the second the weapon's id and the third its
    // flags in decimal.
    Unit_Hooks.addChargedWeapon = [](void*, i32 kind, K2Object* w, i32 flags) {
        listed.push_back(std::to_string(kind) + " " + std::to_string(w->ID()) + " " +
                         std::to_string(flags));
    };
    i32 list = 0;
    EXPECT_EQ(u->CollectChargedWeapons(&list), 0);  // no weapon set
    Unit_Hooks.createAttacker = [](ObjectDef*, i32) -> WeaponSet* {
        auto* a = new StandInAttacker;
        // Flags of 0 and a null entry must both be passed over, so two of the four weapons are
        // listed.
        a->weapons = {new Charged(2001, 0x20), new Charged(2002, 0), nullptr,
                      new Charged(2004, 0x4)};
        return a;
    };
    // Built after the hook is set; the fixture's unit came earlier and has no weapon set.
    auto* hero = new OpenUnit(1003);
    // A null list answers 0 and adds nothing, as the final log holds just the entries of the next
    // call.
    EXPECT_EQ(hero->CollectChargedWeapons(nullptr), 0);
    EXPECT_EQ(hero->CollectChargedWeapons(&list), 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"1003 2001 32", "1003 2004 4"}));
}

TEST_F(UnitStatus, AssignmentsHoldEightIds) {
    u->UpdateAssignmentInfo(21050);  // ignored
    // Ids 21101 to 21108 fill the list exactly.
    for (i32 id = 1; id <= 8; ++id) u->UpdateAssignmentInfo(21100 + id);
    EXPECT_EQ(u->assignmentCount, 8);
    EXPECT_EQ(u->IsAssigned(21104), 1);
    EXPECT_EQ(u->IsAssigned(21050), 0);
    // Ignored ids are sorted out before the size check; the other order would make this call
    // fatal.
    u->UpdateAssignmentInfo(21001);  // still ignored when full
    // A ninth accepted id is a fatal error, not a silent drop as with a full set of item slots.
    defs_test::Expect_Fatal([&] { u->UpdateAssignmentInfo(21200); }, 5011,
                            "**TOO SMALL ASSIGNMENT SIZE** in Unit::UpdateAssignmentInfo(8,21200)");
}

// A shape whose current frame's box is set by the test.
class BoxShape final : public Shape {
  public:
    BoxShape() { Set_Shape_Box(*this, {-10, -20, 30, 8}); }
    i32 GetFrameCount() const override { return 1; }
};

TEST_F(UnitStatus, AreasFromTheDefinitionOrTheFrame) {
    BoxShape shape;
    u->Set_Position(200, 300, 4);
    u->SetMotion(&shape);
    u32 ul = 0;
    u32 lr = 0;
    // Scale 0.85 truncates toward zero.
    ASSERT_EQ(u->GetCellRect(0, &ul, &lr), 1);
    // -10 * 0.85 is -8.5 and becomes -8, where rounding down would give -9; -20 gives -17. On the
    // other side 25.5 becomes 25 and 6.8 becomes 6.
    EXPECT_EQ(ul, Pack_XY(200 - 8, 300 - 17));
    EXPECT_EQ(lr, Pack_XY(200 + 25, 300 + 6));
    Set_Shape_Box(shape, {-4, -4, 4, 4});
    u->GetCellRect(0, &ul, &lr);
    EXPECT_EQ(ul, Pack_XY(200 - 3, 300 - 3));
    // The rectangle is laid around the point passed in, not around the unit: 4 * 0.85 = 3.4 gives
    // 3 pixels each way from 10,10.
    ASSERT_EQ(u->GetAreaRect(Pack_XY(10, 10), 0, &ul, &lr), 1);
    EXPECT_EQ(ul, Pack_XY(7, 7));
    EXPECT_EQ(lr, Pack_XY(13, 13));
    // The box spans 197 to 203 across and 297 to 303 down with both edges included, so 204 is the
    // first column outside. The level must match as well.
    const i16 inside[3] = {203, 303, 4};
    const i16 edge[3] = {197, 297, 4};
    const i16 outside[3] = {204, 300, 4};
    const i16 otherLevel[3] = {200, 300, 5};
    EXPECT_EQ(u->IsAtPoint(inside), 1);
    EXPECT_EQ(u->IsAtPoint(edge), 1);
    EXPECT_EQ(u->IsAtPoint(outside), 0);
    EXPECT_EQ(u->IsAtPoint(otherLevel), 0);

    // The definition's area wins over the frame; the path block is unscaled.
    ASSERT_EQ(Create_Definition(1007,
                                Unit_Row(1007, "U")
                                    .i32_at(195, -40)
                                    .i32_at(199, -20)
                                    .i32_at(203, 40)
                                    .i32_at(207, 20)
                                    .str()
                                    .data(),
                                UNIT_ROW_SIZE),
              1);
    auto* big = new OpenUnit(1007);
    big->Set_Position(100, 100, 0);
    big->SetMotion(&shape);
    big->GetCellRect(0, &ul, &lr);
    // The definition's 40 and 20 scale to 34 and 17; the frame's box of 4 would have given 3.
    EXPECT_EQ(ul, Pack_XY(100 - 34, 100 - 17));
    EXPECT_EQ(lr, Pack_XY(100 + 34, 100 + 17));
    big->GetPathRect(&ul, &lr);
    EXPECT_EQ(ul, Pack_XY(60, 80));
    EXPECT_EQ(lr, Pack_XY(140, 120));
    big->GetFootprintOffset(&ul);
    big->GetFootprintSize(&lr);
    // Both answers are unscaled offsets from the unit. The one named a size is the lower right
    // corner, 40,20, not the width and height of 80 by 40.
    EXPECT_EQ(ul, Pack_XY(-40, -20));
    EXPECT_EQ(lr, Pack_XY(40, 20));
}

TEST_F(UnitStatus, ASmallTowerWithoutAnAreaCoversFortyPixels) {
    BoxShape shape;
    Define(1517);
    auto* tower = new OpenUnit(1517);
    tower->Set_Position(500, 500, 0);
    u32 ul = 0;
    u32 lr = 0;
    EXPECT_EQ(tower->GetCellRect(0, &ul, &lr), 0);  // no frame shown yet
    tower->SetMotion(&shape);
    tower->GetCellRect(0, &ul, &lr);
    // 20 pixels each way from 500, unscaled. The frame's uneven box plays no part, though a shape
    // must be set before there is an answer.
    EXPECT_EQ(ul, Pack_XY(480, 480));
    EXPECT_EQ(lr, Pack_XY(520, 520));
    tower->GetPathRect(&ul, &lr);
    EXPECT_EQ(ul, Pack_XY(480, 480));
    EXPECT_EQ(u->GetPathRect(&ul, &lr), 0);  // no shape in the motion table
}

}  // namespace
