// Research and upgrades of a real structure: what they cost and give back,
// the copies' surcharge, one upgrade at a time, and the eight results a
// unit can record, on the unit's own Research and Upgrade work.
#include <gtest/gtest.h>

#include <array>

#include "tests/units/economy_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "units/build/build_orders.h"
#include "units/work/work_orders.h"

using namespace place_test;

namespace {

// Drives the research and upgrade work of one built structure and checks the purse, the effect
// bits and the results it records. Research starts through comdResearch; an upgrade goes through a
// hand-filled order and CmdUpgrade, after which ticks run until its work is idle. The purse starts
// at 1000 of each means, and the hooks use the static Copies and Messages, which SetUp resets.
constexpr i32 LAB_KIND = 1540;
constexpr i32 ARMOUR_UPGRADE = 20008;

class LabUnit : public PlaceUnit {
  public:
    using PlaceUnit::PlaceUnit;
    using Unit::assignmentCount;
    using Unit::currentOrder;
    using Unit::newOrder;
    using Unit::orderPhase;
};

class ResearchOrders : public EconomyEnv {
  protected:
    void SetUp() override {
        EconomyEnv::SetUp();
        ASSERT_EQ(Register_Build_Orders(), 1);
        Messages.clear();
        Copies = 0;
        Build_Hooks.techCount = [](i32, i32) { return Copies; };
        Unit_Hooks.showMessageToPlayer = [](i32, i32 m) { Messages.push_back(m); };
        ASSERT_EQ(Install_Work_Orders(), 1);
        // Each row holds the costs 40, 30 and 2. Kind 20500 has the same row, yet its research is
        // charged 200 ki, so that price does not come from here.
        for (i32 id :
             {20500, 20501, ARMOUR_UPGRADE, 20009, 20010, 20011, 20012, 20013, 20014, 20015, 20016})
            ASSERT_EQ(
                Create_Definition(
                    id, Research_Row(id).i32_at(4, 40).i32_at(8, 30).i32_at(12, 2).str().data(),
                    20),
                1);
        Define_Row(LAB_KIND, {.hp = 600});
        lab = new LabUnit(static_cast<u16>(LAB_KIND));
        lab->team = 1;
        lab->AddRef(0, 0);
        ASSERT_EQ(lab->ProcessBuild(Pack_XY(200, 200), 0, 0, 1), 1);
    }
    WorkOrder* Work(WorkSlot slot) const {
        return static_cast<WorkOrder*>(slot == WORK_RESEARCH ? lab->GetResearch()
                                                             : lab->GetUpgrade());
    }
    // Runs the upgrade order's start and, to finish it, the ticks until the
    // work is done, whose end runs the order's end.
    void Upgrade(i32 id, bool finish) {
        // A fresh Cmd drops what the last order left behind. CmdUpgrade is called directly, so the
        // phase and newOrder have to be set by hand.
        lab->currentOrder = Cmd{};
        lab->currentOrder.code = ORDER_UPGRADE;
        lab->currentOrder.team = 1;
        lab->currentOrder.param1 = id;
        lab->orderPhase = 1;
        lab->newOrder = 0;  // as the order fetch starts it
        lab->CmdUpgrade();
        // Phase 2 means the upgrade was accepted and is running; a refused one has nothing to wait
        // for. The limit of 40 ticks makes work that never ends fail the caller's checks and not
        // hang the test.
        if (!finish || lab->orderPhase != 2) return;
        for (i32 t = 0; t < 40 && Work(WORK_UPGRADE)->GetState() != 0; ++t) {
            ++GameTick;
            ProcessAllTasks();
        }
    }

    LabUnit* lab = nullptr;
    static inline std::vector<i32> Messages;
    static inline i32 Copies = 0;
};

TEST_F(ResearchOrders, TheKiTradeNeeds200KiTakesItAndGivesItBackOnCancel) {
    // One ki short first, then the exact price, which leaves nothing.
    Purse = {199, 0, 0};
    EXPECT_EQ(lab->comdResearch(20500), 0);
    EXPECT_EQ(Messages, std::vector<i32>{28014});
    EXPECT_EQ(lab->TestEffect(0x8000, 0), 0);
    Purse = {200, 0, 0};
    EXPECT_EQ(lab->comdResearch(20500), 1);
    EXPECT_EQ(Purse, (std::array<i32, 3>{0, 0, 0}));
    EXPECT_EQ(lab->TestEffect(0x8000, 0), 1);
    EXPECT_EQ(Work(WORK_RESEARCH)->TargetId(), 20500);
    EXPECT_EQ(lab->comdResearch(20501), 1) << "one research at a time: nothing to do";
    EXPECT_EQ(Purse, (std::array<i32, 3>{0, 0, 0}));
    EXPECT_EQ(lab->CancelResearch(0), 1);
    EXPECT_EQ(Purse, (std::array<i32, 3>{200, 0, 0}));
    EXPECT_EQ(lab->TestEffect(0x8000, 0), 0);
}

TEST_F(ResearchOrders, ASecondCopyCostsAStepMoreAndACancelRefundsTheBase) {
    Copies = 1;
    Upgrade(ARMOUR_UPGRADE, false);
    // One copy adds 50 to the first two costs and nothing to the third, so 910, 920 and 998
    // remain.
    EXPECT_EQ(Purse, (std::array<i32, 3>{1000 - 40 - 50, 1000 - 30 - 50, 1000 - 2}));
    EXPECT_EQ(lab->TestEffect(0x10000, 0), 1);
    // Another upgrade while this one runs ends free.
    const auto running = Purse;
    Upgrade(20009, false);
    EXPECT_EQ(Purse, running);
    EXPECT_EQ(Work(WORK_UPGRADE)->TargetId(), ARMOUR_UPGRADE);
    lab->CmdCancelUpgrade();
    // The base price comes back but the surcharge stays paid: 910 + 40 and 920 + 30 both give 950.
    EXPECT_EQ(Purse, (std::array<i32, 3>{1000 - 50, 1000 - 50, 1000}));
    EXPECT_EQ(lab->TestEffect(0x10000, 0), 0);
}

TEST_F(ResearchOrders, AnUpgradeIsRecordedWhenDoneAndANinthIsRefusedUnpaid) {
    const i32 ids[] = {ARMOUR_UPGRADE, 20009, 20010, 20011, 20012, 20013, 20014, 20015};
    // Each upgrade has to finish before the next is ordered, since an order given while one runs
    // starts nothing.
    for (i32 id : ids) {
        Upgrade(id, true);
        EXPECT_EQ(lab->IsAssigned(id), 1) << id;
    }
    EXPECT_EQ(lab->assignmentCount, 8);
    const auto before = Purse;
    // Eight upgrades cost 320, 240 and 16, so 680, 760 and 984 are left: the ninth is refused for
    // want of a free record, not of means.
    Upgrade(20016, true);
    EXPECT_EQ(Purse, before);
    EXPECT_EQ(lab->assignmentCount, 8);
    EXPECT_EQ(lab->TestEffect(0x10000, 0), 0);
    // A research counts the same way.
    EXPECT_EQ(lab->comdResearch(20016), 0);
    EXPECT_EQ(Purse, before);
}

}  // namespace
