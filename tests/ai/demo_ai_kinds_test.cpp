// The demo installation holds every kind a computer team of each tribe may
// be asked to make, and everything the requirement rows put before them;
// starting from what a skirmish start gives a tribe, each of them is within
// the start's means and ready within minutes, one thing after another.
#include "tools/demo/demo_ai_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "ai/tribe/team_tribe.h"
#include "control/tech/tech_tree.h"
#include "core/defs/data_file.h"
#include "core/tables/game_tables.h"
#include "engine/files/pack.h"
#include "tests/support/demo_install.h"
#include "tests/units/motion_fixture.h"

using namespace motion_test;

namespace {

constexpr i32 AI_DEMO_TRIBES = 3;
// Research ids start here; researches have no look and stand nowhere.
constexpr i32 AI_DEMO_RESEARCH_IDS = 20000;

struct AiDemoWalk {
    // What the build orders name besides the role tables' kinds.
    std::vector<i32> named;
    // What a skirmish start gives: its first unit and its workers.
    std::vector<i32> start;
    // The fighters its first producer makes.
    std::vector<i32> fighters;
};

const AiDemoWalk AI_DEMO_WALKS[AI_DEMO_TRIBES] = {
    {{1127, 1555, 1548, 1124, 1541, 1542, 1076}, {1127, 1124}, {1076}},
    {{1026, 1550, 1524, 1518, 1116}, {1026}, {1116}},
    {{1051, 1515, 1080, 1507, 1516, 1001}, {1051, 1080}, {1001}},
};

// The lair and the sat link: the planner reads their room for every tribe.
constexpr i32 AI_DEMO_ROOM_KINDS[] = {1510, 1549};
// The heroes the demo battle trains at its end for nothing, so that its
// spent camp can: their price is the battle's, not the planner's.
constexpr i32 AI_DEMO_FREE_HEROES[] = {1006, 1027};
// A skirmish start: its centre's price, and 100 ki more.
constexpr i32 AI_DEMO_START_KI_BONUS = 100;
// The deepest chain of a tribe, made one thing after another, is ready
// within this many seconds of the start.
constexpr i32 AI_DEMO_GROWTH_SECONDS = 120;

// The tribe's kinds before their rows are followed: the named kinds, the
// role tables' kinds, and the heroes of its two nations with their
// researches.
std::vector<i32> Ai_Demo_Named_Kinds(i32 tribe) {
    std::vector<i32> ids = AI_DEMO_WALKS[tribe].named;
    for (i32 id : {TeamTribe_Table1(tribe), TeamTribe_BaseType(tribe), TeamTribe_UnitType(tribe, 0),
                   TeamTribe_TransportType(tribe), TeamTribe_DetectorType(tribe),
                   TeamTribe_TowerType(tribe), TeamTribe_FirstProducerType(tribe)})
        ids.push_back(id);
    for (i32 nation : {2 * tribe, 2 * tribe + 1}) {
        i32 heroes[2];
        TeamNation_HeroTypes(nation, &heroes[0], &heroes[1]);
        for (i32 hero : heroes) {
            ids.push_back(hero);
            i32 researches[2];
            HeroID_ResearchIds(hero, &researches[0], &researches[1]);
            ids.insert(ids.end(), std::begin(researches), std::end(researches));
        }
    }
    return ids;
}

// Those kinds and, down the rows, every producer, required object and
// required research before them.
std::set<i32> Ai_Demo_Walk(i32 tribe) {
    std::set<i32> seen;
    std::vector<i32> open = Ai_Demo_Named_Kinds(tribe);
    while (!open.empty()) {
        const i32 id = open.back();
        open.pop_back();
        if (id == 0 || !seen.insert(id).second) continue;
        const RequirementRow* row = Find_Requirement_Row(id);
        if (!row) continue;
        open.push_back(row->producer);
        open.insert(open.end(), std::begin(row->required), std::end(row->required));
        open.insert(open.end(), std::begin(row->researches), std::end(row->researches));
    }
    return seen;
}

// When the id is ready, in seconds from the start, making each thing of its
// chain after the last of what it needs: the start's kinds are ready at 0,
// an id without a row too (no one makes it). -1 marks a chain that loops
// back on itself without reaching the start or meets a kind the demo lacks.
class AiDemoReadiness {
  public:
    explicit AiDemoReadiness(i32 tribe) {
        for (i32 id : AI_DEMO_WALKS[tribe].start) ready_[id] = 0;
    }
    i32 Of(i32 id) {
        if (const auto it = ready_.find(id); it != ready_.end()) return it->second;
        const RequirementRow* row = Find_Requirement_Row(id);
        if (!row) return ready_[id] = 0;
        ready_[id] = -1;  // while its chain is walked
        i32 after = 0;
        std::vector<i32> before(std::begin(row->required), std::end(row->required));
        before.insert(before.end(), std::begin(row->researches), std::end(row->researches));
        before.push_back(row->producer);
        for (i32 b : before) {
            if (b == 0) continue;
            const i32 t = Of(b);
            if (t < 0) return -1;
            after = std::max(after, t);
        }
        const ObjectDef* d = Find_Definition(id);
        if (!d) return -1;
        return ready_[id] = after + d->GetBuildTime();
    }

  private:
    std::map<i32, i32> ready_;
};

bool Ai_Demo_Free_Hero(i32 id) {
    return std::find(std::begin(AI_DEMO_FREE_HEROES), std::end(AI_DEMO_FREE_HEROES), id) !=
           std::end(AI_DEMO_FREE_HEROES);
}

// The room a kind uses or gives; -1 for a kind the demo lacks.
i32 Ai_Demo_Room_Of(i32 id) {
    const ObjectDef* d = Find_Definition(id);
    return d ? d->GetPopulation() : -1;
}

class DemoAiKinds : public MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Copy_Demo_Installation(".");
        ASSERT_NE(Open_Pack("res"), 0);
        LoadShape_Hook = nullptr;  // the shapes are the shape classes' to load
        ASSERT_EQ(LoadDataFile(), 1);
    }
    void TearDown() override {
        Close_Pack("res");
        MotionEnv::TearDown();
    }
};

TEST_F(DemoAiKinds, EveryKindAAiDemoWalksHasADefinitionAndALook) {
    std::set<i32> all(std::begin(AI_DEMO_ROOM_KINDS), std::end(AI_DEMO_ROOM_KINDS));
    for (i32 tribe = 0; tribe < AI_DEMO_TRIBES; ++tribe) {
        const std::set<i32> walk = Ai_Demo_Walk(tribe);
        all.insert(walk.begin(), walk.end());
    }
    // The chains reach well past the named kinds: tribe 0's detector comes
    // from a hall that needs two more halls before it.
    for (i32 deep : {1544, 1552, 1540, 1503, 1511, 1508, 1535, 1534, 1527})
        EXPECT_TRUE(all.count(deep)) << deep;
    for (i32 id : all) {
        SCOPED_TRACE(id);
        ASSERT_NE(Find_Definition(id), nullptr);
        if (id >= AI_DEMO_RESEARCH_IDS) continue;
        EXPECT_NE(Find_Motion(id), nullptr);
        // Structures stand, units move.
        const bool structure = id >= 1501;
        EXPECT_EQ(Load_Definition(static_cast<u16>(id))->GetMovementKind() == 0, structure);
    }
    // Every kind the demo adds for them is on some tribe's walk and belongs
    // to the tribe group whose looks it wears (the groups run 3, 2, 1 for
    // the tribes 0, 1, 2).
    for (const DemoAiKind& k : Demo_Ai_Kinds()) {
        EXPECT_TRUE(all.count(k.id)) << k.id;
        EXPECT_EQ(GetTribeById(k.id), 3 - k.tribe) << k.id;
    }
}

TEST_F(DemoAiKinds, EachTribesFirstProducerTrainsArmedFighters) {
    for (i32 tribe = 0; tribe < AI_DEMO_TRIBES; ++tribe) {
        SCOPED_TRACE(tribe);
        i32 products[32];
        i32 count = 0;
        ASSERT_EQ(ListProductsOf(TeamTribe_FirstProducerType(tribe), 2, products, 32, &count), 1);
        for (i32 fighter : AI_DEMO_WALKS[tribe].fighters) {
            SCOPED_TRACE(fighter);
            EXPECT_NE(std::find(products, products + count, fighter), products + count);
            const ObjectDef* weapon =
                Find_Definition(Load_Definition(static_cast<u16>(fighter))->GetWeaponId(0));
            ASSERT_NE(weapon, nullptr);
            EXPECT_NE(Find_Definition(weapon->GetBulletId()), nullptr);
        }
    }
    // The east tribe's tower is a fighter changed into a gun.
    const ObjectDef* tower = Load_Definition(static_cast<u16>(TeamTribe_TowerType(1)));
    EXPECT_NE(Find_Definition(tower->GetWeaponId(0)), nullptr);
}

TEST_F(DemoAiKinds, EachTribeAffordsAndReachesItsKindsWithinMinutes) {
    for (i32 tribe = 0; tribe < AI_DEMO_TRIBES; ++tribe) {
        SCOPED_TRACE(tribe);
        // The start's means, as a skirmish sets them from the tribe's centre.
        const i32 centre = tribe == 2 ? 1515 : tribe == 1 ? 1550 : 1548;
        const ObjectDef* c = Load_Definition(static_cast<u16>(centre));
        const i32 startKi = c->GetKiCost() + AI_DEMO_START_KI_BONUS;
        const i32 startOre = c->GetOreCost();
        AiDemoReadiness readiness(tribe);
        for (i32 id : Ai_Demo_Walk(tribe)) {
            SCOPED_TRACE(id);
            const ObjectDef* d = Find_Definition(id);
            ASSERT_NE(d, nullptr);
            EXPECT_GT(d->GetBuildTime(), 0);
            EXPECT_LE(d->GetKiCost(), startKi);
            EXPECT_LE(d->GetOreCost(), startOre);
            // The planner weighs producers by their products' prices.
            if (!Ai_Demo_Free_Hero(id)) EXPECT_GT(d->GetKiCost(), 0);
            const i32 ready = readiness.Of(id);
            EXPECT_GE(ready, 0) << "a chain that never reaches the start";
            EXPECT_LE(ready, AI_DEMO_GROWTH_SECONDS);
        }
    }
}

TEST_F(DemoAiKinds, RoomKeepsUpWithWhatFillsIt) {
    // A housing holds several of any ordinary unit a tribe walks; the lair,
    // portal and temple hold a large monster; the sat link holds a tower.
    for (i32 tribe = 0; tribe < AI_DEMO_TRIBES; ++tribe) {
        SCOPED_TRACE(tribe);
        const i32 housing = Ai_Demo_Room_Of(TeamTribe_UnitType(tribe, 0));
        for (i32 id : Ai_Demo_Walk(tribe))
            if (id <= 1500) EXPECT_GE(housing, 3 * Ai_Demo_Room_Of(id)) << id;
    }
    const i32 large = Ai_Demo_Room_Of(1108);
    EXPECT_GT(large, 0);
    for (i32 room : {1510, 1512}) EXPECT_GE(Ai_Demo_Room_Of(room), large) << room;
    EXPECT_GE(Ai_Demo_Room_Of(1515) * 6 / 10, large);
    EXPECT_GE(Ai_Demo_Room_Of(1549), Ai_Demo_Room_Of(1546));
    EXPECT_GT(Ai_Demo_Room_Of(1549), 0);
}

}  // namespace

// A computer team sends a unit to resource sites only when its class makes
// it a worker (no bit 1) and in a wave's main group only when it is a foot
// soldier (bit 2 or 4); neither may block paths (bits 8 to 0x20), and the
// fighters' weapons must still aim at it.
TEST_F(DemoAiKinds, WorkersAndTrainedFightersAreFootSoldiersTheFightersHit) {
    constexpr i32 NOT_A_WORKER = 0x1;
    constexpr i32 FOOT = 0x6;
    constexpr i32 BLOCKS_PATHS = 0x38;
    const i32 aim =
        Load_Definition(static_cast<u16>(Load_Definition(1116)->GetWeaponId(0)))->GetTargetMask();
    std::vector<i32> foot;
    for (i32 tribe = 0; tribe < AI_DEMO_TRIBES; ++tribe) foot.push_back(TeamTribe_Table1(tribe));
    for (const DemoAiKind& k : Demo_Ai_Kinds())
        if (k.role == DemoAiRole::Fighter) foot.push_back(k.id);
    for (i32 id : foot) {
        SCOPED_TRACE(id);
        const i32 c = Load_Definition(static_cast<u16>(id))->GetFlags();
        EXPECT_EQ(c & NOT_A_WORKER, 0);
        EXPECT_NE(c & FOOT, 0);
        EXPECT_EQ(c & BLOCKS_PATHS, 0);
        EXPECT_NE(c & aim, 0);
    }
}
