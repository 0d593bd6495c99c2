// The production queue of a real structure on a small map, worked by its
// task on the real ring: queue limits and payment, the pace of an item
// with and without fast production, cancelling, where the product stands,
// the pauses, heroes and the saved block.
#include <gtest/gtest.h>

#include <array>

#include "core/defs/object_def.h"
#include "tests/units/block_fixture.h"
#include "tests/units/economy_fixture.h"
#include "tools/records/producer_save_record.h"
#include "units/build/producer.h"
#include "world/world_hooks.h"

using namespace place_test;

namespace {

// Works a barracks' production queue on a small map, with time moved by hand. SetUp builds the
// barracks and takes its producer record; a test then queues items with Make, steps GameTick and
// the task ring, and reads the purse, the queue, the task and the units that appear. A fresh task
// first runs one tick after queuing and then every ten ticks, and a normal run takes 10 off
// remaining, so counts such as 21, 31 and 51 end just after a run. Hooks, purse and FastProduction
// are globals shared with the code under test.
constexpr i32 BARRACKS_KIND = 1542;
constexpr i32 TRAINEE = 1076;
constexpr i32 QUEUE_FLYER = 1110;
constexpr i32 HERO_KIND = 1003;
constexpr u32 PRODUCER_BLOCK = 1000;

class ProductionQueue : public EconomyEnv {
  protected:
    void SetUp() override {
        EconomyEnv::SetUp();
        ASSERT_EQ(Install_Production(), 1);
        Messages.clear();
        Unit_Hooks.showMessageToPlayer = [](i32, i32 m) { Messages.push_back(m); };
        World_Hooks.LocalTeam = [] { return 1; };
        // A build time of 5 becomes a total of 150 for the item, as the saved block shows, so it
        // takes 15 runs at 10 a run. Ki, ore and food are entries 0, 1 and 2 of the purse.
        Define_Row(TRAINEE, {.buildTime = 5, .hp = 60, .ki = 30, .ore = 20, .food = 1});
        Define_Row(QUEUE_FLYER, {.buildTime = 5, .hp = 60, .ki = 30, .movement = 4});
        Define_Row(HERO_KIND, {.buildTime = 5, .hp = 60, .ki = 30});
        barracks = Make(BARRACKS_KIND, {.hp = 800});
        barracks->AddRef(0, 0);
        ASSERT_EQ(barracks->ProcessBuild(Pack_XY(200, 200), 0, 0, 1), 1);
        // The cast checks at run time that the producer really is a ProductionRecord, whose queue,
        // remaining and task the tests read directly.
        queue = dynamic_cast<ProductionRecord*>(static_cast<Producer*>(barracks->GetProducer()));
        ASSERT_NE(queue, nullptr);
    }
    void TearDown() override {
        // Both are globals that outlive the fixture: fast production left on would change the pace
        // in the next test.
        World_Hooks.LocalTeam = nullptr;
        FastProduction = 0;
        EconomyEnv::TearDown();
    }
    void Run_Ticks(i32 n) {
        for (i32 i = 0; i < n; ++i) {
            // Time moves before the ring is worked, so a task due at the new tick runs within this
            // same step.
            ++GameTick;
            ProcessAllTasks();
        }
    }
    // The units of a kind on the map, as the factories made them.
    static i32 Count_Kind(i32 id) {
        // A living unit counts even when it is off the map, as IsInserted is not asked. The
        // mothership test needs that to see the unit kept aboard.
        i32 n = 0;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i] && InstTbl[i]->IsUnit() && InstTbl[i]->ID() == id &&
                InstTbl[i]->GetLifeState() == 0)
                ++n;
        return n;
    }
    // The run of the task (the first being the one after queuing) in
    // which the first unit of the kind appears; 0 when none in limit runs.
    i32 Run_Until_Made(i32 id, i32 limit) {
        // Counts against the units already there, so products of earlier rounds do not end the
        // wait. Run n has happened after 1 + 10 * (n - 1) ticks: run 15 is tick 141.
        const i32 before = Count_Kind(id);
        Run_Ticks(1);
        for (i32 run = 1; run <= limit; ++run) {
            if (Count_Kind(id) > before) return run;
            Run_Ticks(10);
        }
        return 0;
    }
    std::string Save_Block() const { return unit_test::Saved_Block(dir, *queue, PRODUCER_BLOCK); }
    i32 Load_Block(ProductionRecord& into, const std::string& block) const {
        return unit_test::Load_Saved_Block(dir, into, PRODUCER_BLOCK, block);
    }

    PlaceUnit* barracks = nullptr;
    ProductionRecord* queue = nullptr;
    // Static because the hook that fills it is a lambda without captures. It outlives a single
    // test, so SetUp clears it.
    static inline std::vector<i32> Messages;
};

// Create hands over a record that the caller must delete, or null for a kind that produces
// nothing.
TEST_F(ProductionQueue, OnlyProducingKindsGetARecord) {
    for (i32 id : {1104, 1127, 1515, 1542, 1555}) {
        Producer* p = ProductionRecord::Create(id);
        EXPECT_NE(p, nullptr) << id;
        delete p;
    }
    for (i32 id : {1001, 1541, 1548, 1554}) EXPECT_EQ(ProductionRecord::Create(id), nullptr) << id;
}

TEST_F(ProductionQueue, ASixthOfOneKindAndA31stItemAreRefusedUnpaid) {
    for (i32 i = 0; i < 5; ++i) EXPECT_EQ(queue->Make(TRAINEE), 1);
    // Taken after five paid items, so an equal purse after the sixth shows that the refusal
    // charged nothing.
    const auto purse = Purse;
    EXPECT_EQ(queue->Make(TRAINEE), 0);
    EXPECT_EQ(Purse, purse);
    std::vector<i32> kinds;
    // Five more kinds of five each fill the queue without breaking the limit per kind: 5 + 5 * 5 =
    // 30.
    for (i32 k = 0; k < 5; ++k) {
        Define_Row(1080 + k, {.buildTime = 1, .ki = 1});
        for (i32 i = 0; i < 5; ++i) ASSERT_EQ(queue->Make(1080 + k), 1);
    }
    EXPECT_EQ(queue->CountQueued(0), 30);
    const auto full = Purse;
    Define_Row(1090, {.buildTime = 1, .ki = 1});
    EXPECT_EQ(queue->Make(1090), 0);
    EXPECT_EQ(Purse, full);
    // Frees a slot first. With 29 queued and none of kind 1090, neither limit applies, so the
    // empty purse alone causes the next refusal.
    ASSERT_EQ(queue->CancelProduce(1084), 1);
    Purse = {0, 0, 0};
    EXPECT_EQ(queue->Make(1090), 0) << "without the means";
    EXPECT_EQ(queue->CountQueued(0), 29);
}

TEST_F(ProductionQueue, ItemsAreDoneInTheRunTheirBuildTimeGives) {
    // Without fast production a build time of 5 is 150 to work off, 10 a run, which ends in run
    // 15. A build time of 0 still takes one run, because the product comes from the task and not
    // from Make.
    const struct {
        i32 fast;
        i32 buildTime;
        i32 run;
    } cases[] = {{0, 5, 15}, {1, 125, 4}, {1, 9, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fast) + " " + std::to_string(c.buildTime));
        FastProduction = c.fast;
        Define_Row(TRAINEE, {.buildTime = c.buildTime, .ki = 1});
        ASSERT_EQ(queue->Make(TRAINEE), 1);
        EXPECT_EQ(barracks->TestEffect(0x40000, 0), 1);
        EXPECT_EQ(Run_Until_Made(TRAINEE, 20), c.run);
        EXPECT_EQ(queue->CountQueued(0), 0);
        // One more period lets the task find the queue empty and end, so the next case starts a
        // new task and its runs count from 1 again.
        Run_Ticks(10);
        EXPECT_EQ(queue->task, nullptr) << "the empty queue's task ended";
        EXPECT_EQ(barracks->TestEffect(0x40000, 0), 0);
    }
}

TEST_F(ProductionQueue, CancellingTheItemInWorkRefundsItWholeAndTheNextStartsAfresh) {
    ASSERT_EQ(queue->Make(TRAINEE), 1);
    ASSERT_EQ(queue->Make(TRAINEE), 1);
    ASSERT_EQ(queue->Make(QUEUE_FLYER), 1);
    const auto paid = Purse;
    // These ticks hold the runs at 1, 11, 21, 31, 41 and 51: six runs, 60 done of 150.
    Run_Ticks(51);
    EXPECT_EQ(queue->remaining, 150 - 60);
    // The last entry of the kind goes: the one in work stays first.
    ASSERT_EQ(queue->CancelProduce(TRAINEE), 1);
    EXPECT_EQ(queue->queue[1], QUEUE_FLYER);
    EXPECT_EQ(Purse[0], paid[0] + 30);
    // This time the entry in work is the last of its kind. The 60 already done is not deducted:
    // with the first cancel, two full prices of 30, 20 and 1 have come back.
    ASSERT_EQ(queue->CancelProduce(TRAINEE), 1);
    EXPECT_EQ(Purse, (std::array<i32, 3>{paid[0] + 60, paid[1] + 40, paid[2] + 2}));
    EXPECT_EQ(queue->CurrentItem(), QUEUE_FLYER);
    // One run on the flyer. Had the trainee's 60 been carried over, remaining would be 80 and not
    // 140.
    Run_Ticks(10);
    EXPECT_EQ(queue->remaining, 150 - 10) << "from zero";
    EXPECT_EQ(queue->CancelProduce(TRAINEE), 0);
}

TEST_F(ProductionQueue, AFlyerAppears120HigherThanAGroundUnit) {
    ASSERT_EQ(queue->Make(TRAINEE), 1);
    ASSERT_EQ(queue->Make(QUEUE_FLYER), 1);
    // Two items of 15 runs each take about 300 ticks, so 400 leaves room for both.
    Run_Ticks(400);
    K2Object* walker = nullptr;
    K2Object* flyer = nullptr;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->ID() == TRAINEE) walker = o;
        if (o && o->ID() == QUEUE_FLYER) flyer = o;
    }
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(flyer, nullptr);
    i16 w[3], f[3];
    walker->GetPosition(w);
    flyer->GetPosition(f);
    EXPECT_EQ(f[2] - w[2], 120);
    EXPECT_EQ(walker->GetTeam(), 1);
}

// The mothership keeps what it trains aboard: off the map, loaded, its
// carrier the mothership, taken as part 2.
TEST_F(ProductionQueue, AMothershipTakesItsProductAboard) {
    // Static so that the hook, a lambda without captures, can write to them.
    static std::vector<std::array<K2Object*, 2>> parts;
    static i32 which = 0;
    parts.clear();
    Build_Hooks.attachPart = [](K2Object* ship, K2Object* part, i32 n) {
        parts.push_back({ship, part});
        which = n;
    };
    PlaceUnit* ship = Make(1104, {.hp = 900, .movement = 2});
    ship->AddRef(0, 0);
    ASSERT_EQ(ship->Place(Pack_XY(400, 400), 0), 1);
    auto* line = static_cast<Producer*>(ship->GetProducer());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Make(TRAINEE), 1);
    ASSERT_GT(Run_Until_Made(TRAINEE, 20), 0);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0][0], ship);
    EXPECT_EQ(which, 2);
    K2Object* escort = parts[0][1];
    EXPECT_EQ(escort->ID(), TRAINEE);
    EXPECT_EQ(escort->IsLoaded(), 1);
    EXPECT_EQ(escort->IsInserted(), 0);
    EXPECT_EQ(escort->GetCarrierIndex(), ship->InstanceIndex());
}

TEST_F(ProductionQueue, StunAndAChangeOfKindPauseWithoutLoss) {
    for (i32 bit : {0x20, 0x800}) {
        SCOPED_TRACE(bit);
        ASSERT_EQ(queue->Make(TRAINEE), 1);
        Run_Ticks(31);
        const i16 left = queue->remaining;
        // Ten periods pass under the effect without touching remaining. Once it is cleared the
        // next run takes off 10 as before, so the pause loses no work and missed time is not made
        // up.
        barracks->SetEffect(bit, 0);
        Run_Ticks(100);
        EXPECT_EQ(queue->remaining, left);
        barracks->ClearEffect(bit, 0);
        Run_Ticks(10);
        EXPECT_EQ(queue->remaining, left - 10);
        // Emptying the queue and giving the task a period to end lets the second effect bit start
        // with a new item.
        ASSERT_EQ(queue->CancelProduce(TRAINEE), 1);
        Run_Ticks(10);
    }
}

TEST_F(ProductionQueue, WithoutAFreeSpotTheFinishedItemWaitsFirst) {
    Define_Row(TRAINEE, {.buildTime = 1, .ki = 1});
    ASSERT_EQ(queue->Make(TRAINEE), 1);
    Map* map = CurrentMap;
    CurrentMap = nullptr;  // no spot anywhere
    // A build time of 1 is 30 to work off, done in the third run at tick 21. The later runs up to
    // tick 61 find no spot, and the item stays first with remaining at 0.
    Run_Ticks(61);
    EXPECT_EQ(Count_Kind(TRAINEE), 0);
    EXPECT_EQ(queue->CurrentItem(), TRAINEE);
    EXPECT_EQ(queue->remaining, 0);
    // Put back before the next run, which then places the waiting item. The checks above are
    // EXPECTs: a failed ASSERT would return with CurrentMap still null.
    CurrentMap = map;
    Run_Ticks(10);
    EXPECT_EQ(Count_Kind(TRAINEE), 1);
    EXPECT_EQ(queue->CountQueued(0), 0);
}

TEST_F(ProductionQueue, AHeroTheTeamHasOrMakesIsRefusedWith28016) {
    static i32 Has, Making;
    Build_Hooks.teamHasUnitType = [](i32, i32) { return Has; };
    Build_Hooks.heroInProductionHas = [](i32, i32) { return Making; };
    // Either reason is enough by itself. The messages are cleared each round, so the comparison
    // demands exactly one.
    for (auto [has, making] : {std::pair{1, 0}, std::pair{0, 1}}) {
        Has = has;
        Making = making;
        Messages.clear();
        EXPECT_EQ(queue->Make(HERO_KIND), 0);
        EXPECT_EQ(Messages, std::vector<i32>{28016});
    }
    Has = Making = 0;
    static std::vector<i32> Recorded;
    Build_Hooks.heroInProductionAdd = [](i32, i32 id) { Recorded.push_back(id); };
    EXPECT_EQ(queue->Make(HERO_KIND), 1);
    EXPECT_EQ(Recorded, std::vector<i32>{HERO_KIND});
    // Both hooks answer 0 by now, so this refusal comes from the other hero already in this queue.
    Define_Row(1030, {.buildTime = 5, .ki = 1});
    EXPECT_EQ(queue->Make(1030), 0) << "one hero in a queue";
}

TEST_F(ProductionQueue, TheSavedBlockIs85BytesInItsOrderAndComesBack) {
    ASSERT_EQ(queue->Make(TRAINEE), 1);
    ASSERT_EQ(queue->Make(QUEUE_FLYER), 1);
    // Runs at ticks 1, 11 and 21 take off 30, which leaves the 120 expected below.
    Run_Ticks(21);
    const std::string block = Save_Block();
    ASSERT_EQ(block.size(), 85u);
    ProducerSaveRecord r;
    r.queue[0] = TRAINEE;
    r.queue[1] = QUEUE_FLYER;
    r.count = 2;
    r.remaining = 150 - 30;
    r.total = 150;
    r.state = 3;
    r.owner = barracks->InstanceIndex();
    r.task = Task2Index(queue->task);
    EXPECT_EQ(block, r.str());

    // A second record reads the block. Its owner is set first, because a load compares the saved
    // owner index with it.
    ProductionRecord loaded;
    loaded.SetOwner(barracks);
    ASSERT_EQ(Load_Block(loaded, block), 1);
    EXPECT_EQ(loaded.CountQueued(0), 2);
    EXPECT_EQ(loaded.remaining, 120);
    EXPECT_EQ(loaded.state, 3);
    EXPECT_EQ(loaded.HasSavedTask(), true);
    EXPECT_EQ(loaded.SavedTaskValid(), false) << "the ring's task is the barracks' own";
}

TEST_F(ProductionQueue, LoadsOfBrokenBlocksFail) {
    // Builds a record that loads as it stands, which the end of the test proves, and lets each
    // case spoil it, so a refusal is due to that change.
    const auto with = [&](auto change) {
        ProducerSaveRecord r;
        r.queue[0] = TRAINEE;
        r.count = 1;
        r.state = 1;
        r.owner = barracks->InstanceIndex();
        change(r);
        return r.str();
    };
    struct Case {
        const char* what;
        std::string block;
    };
    // Several cases lie just past a bound: 31 items against a limit of 30, states -1 and 4, and 84
    // bytes of the 85.
    const Case cases[] = {
        {"31 items", with([](ProducerSaveRecord& r) { r.count = 31; })},
        {"state 4", with([](ProducerSaveRecord& r) { r.state = 4; })},
        {"state -1", with([](ProducerSaveRecord& r) { r.state = -1; })},
        {"building nothing", with([](ProducerSaveRecord& r) { r.count = 0, r.state = 3; })},
        {"an unknown kind", with([](ProducerSaveRecord& r) { r.queue[0] = 1999; })},
        {"no kind", with([](ProducerSaveRecord& r) { r.queue[0] = 0; })},
        {"another owner", with([](ProducerSaveRecord& r) { r.owner += 1; })},
        {"no owner", with([](ProducerSaveRecord& r) { r.owner = -1; })},
        {"a task while idle", with([](ProducerSaveRecord& r) { r.state = 0, r.task = 0; })},
        {"a bad task", with([](ProducerSaveRecord& r) { r.task = -2; })},
        {"no period", with([](ProducerSaveRecord& r) { r.rate = 0; })},
        {"cut short", with([](ProducerSaveRecord&) {}).substr(0, 84)},
    };
    for (const Case& c : cases) {
        ProductionRecord loaded;
        loaded.SetOwner(barracks);
        // A broken block has to make the load return 0 by the normal way; the outer 0 says that no
        // fatal error was raised.
        EXPECT_EQ(Fatal_Of([&] { EXPECT_EQ(Load_Block(loaded, c.block), 0) << c.what; }), 0)
            << c.what;
    }
    ProductionRecord good;
    good.SetOwner(barracks);
    EXPECT_EQ(Load_Block(good, with([](ProducerSaveRecord&) {})), 1);
}

}  // namespace
