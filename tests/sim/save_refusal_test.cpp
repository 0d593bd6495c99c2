// Saved demo battles with one thing in them that no running game makes: an
// object that keeps another slot's instance index, an effect stepped by two
// tasks or by none, a dead object in a team's lists, a light table entry no
// light holds. Each load is refused and the program goes on; the same
// battle saved unchanged loads and runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/team/group.h"
#include "ai/team/team.h"
#include "control/select/unit_control.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/tables/sfx_tables.h"
#include "effects/light/light_table.h"
#include "effects/light/sfx_fade.h"
#include "effects/light/sfx_flicker.h"
#include "effects/light/sfx_light.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_cntrl.h"
#include "tests/sim/altered_save.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/every_effect.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/unit/construction_list.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"

namespace {

constexpr u32 RUN_AFTER_LOAD = 60;

class SaveRefusal : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        Copy_Demo_Installation(dir->file("demo"));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static std::string Data() { return dir->file("demo"); }

    // The outcome of loading the battle saved at tick after alter ran.
    // The outcome of loading the battle saved at tick after alter ran;
    // beforeBegin and beforeTick run in both battles, the new and the loaded.
    static std::string Outcome(
        u32 tick, std::function<int()> alter, std::function<int()> beforeTick = [] { return 0; },
        std::function<int()> beforeBegin = [] { return 0; }) {
        const std::string save = dir->file("altered.sav");
        save_run::SaveRun run;
        run.saveTick = tick;
        run.orders = Demo_Orders();
        run.beforeBegin = beforeBegin;
        run.beforeTick = beforeTick;
        run.atSave = alter;
        if (!altered_save::Save_Altered(Data(), save, run)) return "not saved";
        return altered_save::Load_Outcome(Data(), save, RUN_AFTER_LOAD, beforeBegin);
    }

    static TempDir* dir;
};
TempDir* SaveRefusal::dir = nullptr;

// The first units in instance order, n of them.
std::vector<i32> Units(std::size_t n) {
    std::vector<i32> found;
    for (i32 i = 0; i < MAX_INSTANCES && found.size() < n; ++i)
        if (InstTbl[i] && InstTbl[i]->IsUnit()) found.push_back(i);
    return found;
}

// The saved fields of a drawable object that end with its instance index:
// its four draw words, then the index. A running game saves no object
// whose kept index names another slot (the team lists' saves check it), so
// the test writes one into the saved bytes.
struct KeptIndex : K2ObjChild {
    static std::string Saved_Tail(K2Object* o) {
        auto* c = static_cast<K2ObjChild*>(o);
        std::string bytes;
        for (u32 word : {c->*(&KeptIndex::drawTile), c->*(&KeptIndex::drawTile2),
                         c->*(&KeptIndex::drawUL), c->*(&KeptIndex::drawLR)})
            for (int k = 0; k < 4; ++k) bytes += static_cast<char>(word >> (8 * k) & 0xFF);
        const auto index = static_cast<u16>(c->*(&KeptIndex::instanceIndex));
        bytes += static_cast<char>(index & 0xFF);
        bytes += static_cast<char>(index >> 8);
        return bytes;
    }
};

// The saved tail of the first unit and the index of the second, as the
// child that saves finds them.
std::string g_tailFile;

int Note_First_Unit() {
    const std::vector<i32> u = Units(2);
    if (u.size() < 2) return 4;
    FILE* f = std::fopen(g_tailFile.c_str(), "wb");
    if (!f) return 5;
    const std::string tail = KeptIndex::Saved_Tail(InstTbl[u[0]]);
    std::fwrite(tail.data(), 1, tail.size(), f);
    std::fprintf(f, "%d", u[1]);
    std::fclose(f);
    return 0;
}

TEST_F(SaveRefusal, UnchangedBattleLoadsAndRuns) {
    EXPECT_EQ(Outcome(100, [] { return 0; }), "ran");
}

TEST_F(SaveRefusal, ObjectKeepingAnotherIndexIsRefused) {
    g_tailFile = dir->file("tail");
    const std::string save = dir->file("kept.sav");
    save_run::SaveRun run;
    run.saveTick = 100;
    run.orders = Demo_Orders();
    run.atSave = Note_First_Unit;
    ASSERT_TRUE(altered_save::Save_Altered(Data(), save, run));
    const std::string noted = dir->read("tail");
    ASSERT_GT(noted.size(), 18u);
    const std::string tail = noted.substr(0, 18);
    const i32 other = std::stoi(noted.substr(18));
    const std::string saved = dir->read("kept.sav");
    std::vector<std::size_t> places;
    for (std::size_t at = saved.find(tail); at != std::string::npos; at = saved.find(tail, at + 1))
        places.push_back(at);
    ASSERT_FALSE(places.empty());
    // No index at all, another live unit's.
    for (i32 index : {-1, other}) {
        std::string bytes = saved;
        for (std::size_t at : places) {
            bytes[at + 16] = static_cast<char>(index & 0xFF);
            bytes[at + 17] = static_cast<char>(index >> 8 & 0xFF);
        }
        dir->write("kept.sav", bytes);
        EXPECT_EQ(altered_save::Load_Outcome(Data(), save, RUN_AFTER_LOAD), "refused") << index;
    }
}

// Every effect job, by id, with the argument it is given.
const i32 EFFECT_JOBS[] = {SFX_JOB_ID,
                           JOB_SFX_LIGHT,
                           JOB_SFX_FADE_IN,
                           JOB_SFX_FADE_OUT,
                           JOB_SFX_FLICKER,
                           SFX_TEXTURE_ANIM_JOB_ID,
                           SFX_KEY_ANIM_JOB_ID,
                           1200,
                           1201,
                           1202,
                           1203,
                           1204,
                           1205,
                           1207};

// A task of each effect job whose argument is absent, a unit, or (for the
// instance-table effects) another effect kind ends at once and touches
// nothing: the battle's digest goes on as before.
TEST_F(SaveRefusal, EffectJobsEndOnAnArgumentNotTheirKind) {
    ChildResult r = Run_In_Child([] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, Data());
        const std::vector<i32> u = Units(1);
        if (u.empty()) std::_Exit(4);
        K2Object* unit = InstTbl[u[0]];
        for (i32 id : EFFECT_JOBS) {
            for (void* arg : {static_cast<void*>(nullptr), static_cast<void*>(unit)}) {
                // The screen effect's argument is a table entry, never an object.
                if (id == SFX_JOB_ID && arg) continue;
                Task t{};
                t.job = LookupByID(id);
                t.firstArg = arg;
                const i32 kept = t.job(&t);
                std::printf("%d%s:%d\n", id, arg ? "unit" : "none", kept);
            }
        }
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    std::string expected;
    for (i32 id : EFFECT_JOBS) {
        expected += std::to_string(id) + "none:0\n";
        if (id != SFX_JOB_ID) expected += std::to_string(id) + "unit:0\n";
    }
    EXPECT_EQ(r.out, expected);
}

// Lists of every effect kind started on every unit at tick 260; between two
// rows at 265 every kind runs on its task.
constexpr u32 EFFECTS_SAVED_AT = 265;

// The arrival's effect list: a glow, then a point light.
constexpr i32 ARRIVAL_CODE = 13;

const std::vector<SFXDef>& Rows() {
    static const std::vector<SFXDef> rows = every_effect::Every_Kind();
    return rows;
}

// A hit-effect cell the game's own rows leave empty holds the list, so that
// it has a saved form.
int Place_Rows() {
    SFX_Tables.scenario[2][6][5] = Rows().data();
    return 0;
}

int Start_Effects() {
    every_effect::Start_Effects_If_Due(Rows());
    return 0;
}

Task* First_Task(i32 id) {
    const JobFn job = LookupByID(id);
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
        if (t->job == job) return t;
    return nullptr;
}

const i32 RING_JOBS[] = {SFX_JOB_ID,         JOB_SFX_LIGHT,   JOB_SFX_FADE_IN,
                         JOB_SFX_FADE_OUT,   JOB_SFX_FLICKER, SFX_TEXTURE_ANIM_JOB_ID,
                         SFX_KEY_ANIM_JOB_ID};

TEST_F(SaveRefusal, EffectsRunningAtTheSaveLoadAndRun) {
    EXPECT_EQ(Outcome(
                  EFFECTS_SAVED_AT, [] { return 0; }, Start_Effects, Place_Rows),
              "ran");
}

TEST_F(SaveRefusal, EffectSteppedByTwoTasksIsRefused) {
    for (i32 id : RING_JOBS) {
        const auto twice = [id] {
            Task* t = First_Task(id);
            if (!t) return 5;
            return AddTask(t->job, t->firstArg, t->secondArg, 1) ? 0 : 6;
        };
        EXPECT_EQ(Outcome(EFFECTS_SAVED_AT, twice, Start_Effects, Place_Rows), "refused") << id;
    }
}

TEST_F(SaveRefusal, RunningEffectWithoutItsTaskIsRefused) {
    for (i32 id : RING_JOBS) {
        const auto dropped = [id] {
            Task* t = First_Task(id);
            if (!t) return 5;
            RemoveTask(t);
            return 0;
        };
        EXPECT_EQ(Outcome(EFFECTS_SAVED_AT, dropped, Start_Effects, Place_Rows), "refused") << id;
    }
}

// A group of the unit control holding a unit in the slot past its 32, or
// holding an effect: no selection makes either, and either load is refused.
TEST_F(SaveRefusal, UnitControlGroupsHoldUnitsInTheirSlots) {
    const auto past_the_slots = [] {
        const std::vector<i32> u = Units(1);
        if (u.empty()) return 4;
        UnitGroup& g = Unit_Control.groups[0];
        g = UnitGroup{};
        g.members[MAX_SELECTED] = InstTbl[u[0]];
        g.count = 1;
        return 0;
    };
    const auto an_effect = [] {
        for (i32 i = 0; i < MAX_INSTANCES; ++i) {
            if (!InstTbl[i] || InstTbl[i]->IsUnit()) continue;
            UnitGroup& g = Unit_Control.groups[1];
            g = UnitGroup{};
            g.members[0] = InstTbl[i];
            g.count = 1;
            return 0;
        }
        return 4;
    };
    const auto a_unit = [] {
        const std::vector<i32> u = Units(1);
        if (u.empty()) return 4;
        UnitGroup& g = Unit_Control.groups[1];
        g = UnitGroup{};
        g.members[0] = InstTbl[u[0]];
        g.count = 1;
        return 0;
    };
    EXPECT_EQ(Outcome(EFFECTS_SAVED_AT, a_unit, Start_Effects, Place_Rows), "ran");
    EXPECT_EQ(Outcome(EFFECTS_SAVED_AT, past_the_slots, Start_Effects, Place_Rows), "refused");
    EXPECT_EQ(Outcome(EFFECTS_SAVED_AT, an_effect, Start_Effects, Place_Rows), "refused");
}

// The first unit of a group that is a structure (or not), null when none.
K2Object* Grouped(bool structure) {
    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
        K2Object* o = InstTbl[i];
        if (o && o->IsUnit() && o->IsStructure() == structure && o->GetGroupInfo()) return o;
    }
    return nullptr;
}

// A unit leaves its group as it dies and a structure its team's
// construction list: a saved game holding a dead one in either is refused.
// The same structure listed alive loads and runs.
TEST_F(SaveRefusal, TeamListsHoldNoDeadObjects) {
    const auto dead_in_group = [] {
        K2Object* u = Grouped(false);
        if (!u) return 4;
        u->SetLifeState(1);
        return 0;
    };
    const auto listed = [](bool dead) {
        return [dead] {
            K2Object* s = Grouped(true);
            if (!s) return 4;
            TeamRecord* t = Team_At(s->GetTeam());
            if (!t) return 5;
            if (dead) {
                static_cast<Group*>(s->GetGroupInfo())->RemoveUnit(s);
                s->SetLifeState(1);
            }
            t->AddConstruction(s);
            return 0;
        };
    };
    EXPECT_EQ(Outcome(100, listed(false)), "ran");
    EXPECT_EQ(Outcome(100, listed(true)), "refused");
    EXPECT_EQ(Outcome(100, dead_in_group), "refused");
}

// The light table's entries in use and the running point lights match one
// to one: an entry no light holds would never be freed again.
TEST_F(SaveRefusal, LightEntryWithoutItsLightIsRefused) {
    const auto unheld = [] { return AllocLight() == -1 ? 4 : 0; };
    EXPECT_EQ(Outcome(EFFECTS_SAVED_AT, unheld, Start_Effects, Place_Rows), "refused");
}

// Two point lights started on a unit just before the save; when the first
// one's entry was freed under it, the second takes the same entry, which
// would then be freed twice: that load is refused.
template <bool SHARED>
int Two_Point_Lights() {
    const std::vector<i32> u = Units(1);
    if (u.empty()) return 4;
    const i32 entry = AllocLight();  // the entry the next light takes
    if (entry == -1) return 5;
    FreeLight(entry);
    SFXStartInfo info = SFX_Row_Record(GetSFXDefByCode(ARRIVAL_CODE), 1);
    if (info.Row().Class_Vt != SFX_LIGHT_LOCAL) return 6;
    info.owner = InstTbl[u[0]];
    if (!StartSFXLight(info)) return 7;
    if (SHARED) FreeLight(entry);
    return StartSFXLight(info) ? 0 : 8;
}

TEST_F(SaveRefusal, LightEntryHeldTwiceIsRefused) {
    EXPECT_EQ(Outcome(100, Two_Point_Lights<false>), "ran");
    EXPECT_EQ(Outcome(100, Two_Point_Lights<true>), "refused");
}

// A structure that falls while it is being built, long before the fog's
// next recompute walks the construction list: the battle saved then loads
// and runs, and the lists hold it no longer.
i32 g_site = -1;
// The team's structures under construction before the site: the script's
// own housing rises too.
i32 g_rising_before = 0;
const K2Object* g_site_object = nullptr;

int Start_And_Fell_A_Site() {
    if (GameTick == 50) {
        TeamRecord* t = Team_At(0);
        if (!t) return 4;
        t->AddResources(10000, 10000, 100);
        g_rising_before = t->constructionCount;
        for (i32 y = 200; y < 1400 && g_site == -1; y += 100)
            for (i32 x = 200; x < 1400 && g_site == -1; x += 100)
                if (Unit* s = CreateUnit(-1, DEMO_SDI, Pack_XY(x, y), 0, 0))
                    g_site = s->InstanceIndex();
        if (g_site == -1) return 5;
        g_site_object = InstTbl[g_site];
        bool listed = false;
        for (const K2Object* o : ConstructionList) listed = listed || o == g_site_object;
        if (!listed || t->constructionCount != g_rising_before + 1) return 6;
    }
    if (GameTick == 60) {
        K2Object* s = InstTbl[g_site];
        s->ChangeHP(-s->GetHP());
        if (s->GetLifeState() != 1) return 7;
    }
    return 0;
}

TEST_F(SaveRefusal, AStructureFallenUnderConstructionLeavesTheLists) {
    const auto listsEmpty = [] {
        TeamRecord* t = Team_At(0);
        bool listed = false;
        for (const K2Object* o : ConstructionList) listed = listed || o == g_site_object;
        return !listed && t && t->constructionCount == g_rising_before ? 0 : 8;
    };
    EXPECT_EQ(Outcome(100, listsEmpty, Start_And_Fell_A_Site), "ran");
}

// A global task reference that names a task of another job (a unit's, say)
// would dangle once that task ends: every slot that holds a task at the
// save is pointed at another job's task in turn, and each load is refused.
// The saving child leaves a mark when it found the slot holding a task.
std::string g_heldFile;

TEST_F(SaveRefusal, GlobalTaskNamingAnotherJobIsRefused) {
    g_heldFile = dir->file("held");
    i32 held = 0;
    for (i32 k = 0; k < GLOBAL_TASK_COUNT; ++k) {
        std::remove(g_heldFile.c_str());
        const auto point_elsewhere = [k] {
            Task** slot = Global_Task_Refs[k];
            if (!slot || !*slot) return 0;
            Task* t = MajorScheduler->head;
            for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next) {
                if (t->job == Global_Task_Jobs[k] || t->local != (*slot)->local) continue;
                *slot = t;
                if (FILE* f = std::fopen(g_heldFile.c_str(), "wb")) std::fclose(f);
                return 0;
            }
            return 9;
        };
        const std::string outcome = Outcome(100, point_elsewhere);
        if (!std::filesystem::exists(g_heldFile)) continue;
        ++held;
        EXPECT_EQ(outcome, "refused") << k;
    }
    EXPECT_GE(held, 2);
}

}  // namespace
