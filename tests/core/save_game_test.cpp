// Saving and loading a whole game with the stand-in battle: the round trip
// gives the same file again and the same world, a failed save keeps the old
// file, failed loads hold no pack, and damaged files are refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/save/game_save.h"
#include "engine/base/engine_clock.h"
#include "engine/files/pack.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "tests/core/standin_world.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/formats/sav_writer.h"

namespace {

using standin::Unit;

std::vector<i32> Ring_Words() {
    std::vector<i32> words;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next) words.push_back(t->word0);
    return words;
}

Task* Task_Of(i32 word0) {
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
        if (t->word0 == word0 && t->job != Start_Task_Job) return t;
    return nullptr;
}

Unit* Unit_At(i32 index) {
    return static_cast<Unit*>(Index2Ptr(index));
}

class SaveGame : public ::testing::Test {
  protected:
    void SetUp() override {
        standin::Reset();
        world = standin::Build_World();
        EngineClock.stamp = {41, 3};
        ASSERT_EQ(GameSave(QUICK_SAVE_NAME), 1);
        saved = dir.read("QUICK.SAV");
    }
    // A new battle, as the outer loop resets before it loads.
    void Reset_For_Load() {
        standin::Reset();
        EngineClock.stamp = {0, 0};
        standin::g_light = 0;
        standin::g_effects[2] = 0;
        std::snprintf(standin::g_mapName, sizeof standin::g_mapName, "OTHER");
    }
    TempDir dir{true};
    standin::World world{};
    std::string saved;
};

TEST_F(SaveGame, RoundTripGivesTheSameFileAndWorld) {
    const std::vector<i32> ring = Ring_Words();
    Reset_For_Load();
    ASSERT_EQ(GameLoadFile(QUICK_SAVE_NAME), 1);
    ASSERT_EQ(GameSave("AGAIN"), 1);
    EXPECT_EQ(dir.read("AGAIN.SAV"), saved);

    // The objects at their indexes, and the freed index is the next one.
    EXPECT_STREQ(Unit_At(0)->name, "alpha");
    EXPECT_EQ(Unit_At(0)->afterLoads, 1);
    EXPECT_EQ(Index2Ptr(1), nullptr);
    EXPECT_STREQ(Unit_At(2)->name, "beta");
    EXPECT_EQ(Index2Ptr(3)->GetMajorType(), MAJOR_WEAPON);
    EXPECT_EQ(_InstCount, 3);
    EXPECT_EQ(Next_Instance_In_Use(0), 0);
    EXPECT_EQ(Next_Instance_In_Use(1), 2);
    EXPECT_EQ(Next_Instance_In_Use(3), 3);
    EXPECT_EQ(Next_Instance_In_Use(4), -1);
    EXPECT_EQ((new Unit(5, "next", false))->index, 1);

    // The ring in its order from the start task, every argument resolved.
    EXPECT_EQ(Ring_Words(), ring);
    EXPECT_EQ(Task_Of(1)->firstArg, Unit_At(0));
    EXPECT_EQ(Task_Of(1)->secondArg, nullptr);  // its job saves no second argument
    EXPECT_EQ(Task_Of(2)->firstArg, Unit_At(0)->GetMover());
    EXPECT_EQ(Task_Of(3)->firstArg, Index2Ptr(3));
    EXPECT_EQ(Task_Of(4)->firstArg, &Unit_At(2)->builtin);
    EXPECT_EQ(Task_Of(5)->firstArg, &standin::g_effects[2]);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Task_Of(6)->firstArg), -5);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Task_Of(6)->secondArg), 9);
    EXPECT_EQ(standin::g_cursorTask, Task_Of(7));
    EXPECT_EQ(Task_Of(7)->word1, 77);

    // The clocks, the other libraries' parts, and the effect table read on
    // from where block 5000 ends.
    EXPECT_EQ(GameTick, 1000u);
    EXPECT_EQ(EngineClock.stamp.seconds, 41u);
    EXPECT_EQ(EngineClock.stamp.frame, 3u);
    EXPECT_EQ(standin::g_light, 7);
    EXPECT_EQ(standin::g_effects[2], 42);
    EXPECT_STREQ(standin::g_mapName, "DEMO.MAP");
    SavEntry instances = Sav_Read_Entry(saved, 5000);
    EXPECT_EQ(static_cast<u32>(standin::g_effectsAt), instances.offset + instances.length);

    // The task due in 500 ticks is still due 500 ticks after the saved tick.
    auto ran_later_task = [] {
        const i32 later = standin::JOB_NONE * 1000 + 7;
        return std::count(standin::g_runs, standin::g_runs + standin::g_runCount, later);
    };
    GameTick += 499;
    ProcessAllTasks();
    EXPECT_EQ(ran_later_task(), 0);
    GameTick += 1;
    ProcessAllTasks();
    EXPECT_EQ(ran_later_task(), 1);
}

TEST_F(SaveGame, RememberedNameLoadsLater) {
    Reset_For_Load();
    EXPECT_EQ(GameLoad("QUICK", 0), 1);
    EXPECT_EQ(_InstCount, 0);
    EXPECT_STREQ(GameLoadRememberedName(), "QUICK");
    EXPECT_EQ(GameLoadRemembered(), 1);
    EXPECT_EQ(_InstCount, 3);
}

TEST_F(SaveGame, WriteFailureInTheThirdBlockKeepsTheOldFile) {
    SavEntry tasks = Sav_Read_Entry(saved, 6000);
    ChildResult r = Run_In_Child([&] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{tasks.offset + 8, tasks.offset + 8};
        setrlimit(RLIMIT_FSIZE, &limit);
        world.a->hp = 1;
        std::printf("%d\n", GameSave(QUICK_SAVE_NAME));
    });
    EXPECT_EQ(r.out, "0\n") << r.err;
    EXPECT_EQ(dir.read("QUICK.SAV"), saved);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"QUICK.SAV"});
}

TEST_F(SaveGame, FailedLoadsLeaveEveryPackSlotFree) {
    dir.write("FOREIGN.SAV", SavWriter().words(595, 596).str());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(GameLoadFile("MISSING"), 0);
        EXPECT_EQ(GameLoadFile("FOREIGN"), -1);
    }
    EXPECT_EQ(Get_Pack_Count(), 0);
}

// Damaged files: a missing block, the instance table's and the task ring's
// damage fail the load with no fatal report, and a good save loads after it.
TEST_F(SaveGame, DamagedFilesAreRefused) {
    struct Case {
        const char* name;
        void (*damage)(standin::World& w, std::string& file);
        const char* text;  // null: the load fails and the good save loads
    };
    // The first used slot's family in the instance table's block.
    static constexpr u32 FIRST_FAMILY_AT = 16 + MAX_INSTANCES * 2 + 1 + 4;
    const Case cases[] = {
        {"no block 1000",
         [](standin::World&, std::string& f) {
             Sav_Patch_U32(f, 268 + 8, 0);
             Sav_Patch_U32(f, 268 + 12, 0);
         },
         nullptr},
        {"a count that disagrees with the used bytes",
         [](standin::World&, std::string& f) {
             u32 at = Sav_Read_Entry(f, 5000).offset + 8;
             Sav_Patch_U32(f, at, Sav_Read_U32(f, at) + 1);
         },
         nullptr},
        {"a free stack top that disagrees",
         [](standin::World&, std::string& f) {
             Sav_Patch_U32(f, Sav_Read_Entry(f, 5000).offset + 12, 16383);
         },
         nullptr},
        {"a task count above the free nodes",
         [](standin::World&, std::string& f) {
             Sav_Patch_U32(f, Sav_Read_Entry(f, 6000).offset + 4, 100000);
         },
         nullptr},
        {"a task with another check byte",
         [](standin::World&, std::string& f) { f[Sav_Read_Entry(f, 6000).offset + 20] = 'Y'; },
         nullptr},
        {"a task of a job nobody registered",
         [](standin::World&, std::string& f) {
             Sav_Patch_U32(f, Sav_Read_Entry(f, 6000).offset + 21, 999999);
         },
         nullptr},
        {"a family that cannot be made",
         [](standin::World&, std::string&) { K2Object_Factories.MakeUnit = nullptr; }, nullptr},
        {"a family beyond the known ones",
         [](standin::World&, std::string& f) {
             Sav_Patch_U32(f, Sav_Read_Entry(f, 5000).offset + FIRST_FAMILY_AT, 17);
         },
         nullptr},
        {"a family that makes another",
         [](standin::World&, std::string&) { K2Object_Factories.MakeUnit = standin::Make_Weapon; },
         nullptr},
        {"an object that refuses its loaded state",
         [](standin::World&, std::string&) { standin::Unit::afterLoadResult = 0; }, nullptr},
    };
    ASSERT_EQ(Sav_Read_U32(saved, Sav_Read_Entry(saved, 5000).offset + FIRST_FAMILY_AT),
              u32{MAJOR_UNIT});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = Run_In_Child([&] {
            Reset_For_Load();
            std::string file = saved;
            c.damage(world, file);
            dir.write("DAMAGED.SAV", file);
            System_Error_Msg_Hook = standin::Print_Fatal_And_Exit;
            std::printf("damaged %d", GameLoadFile("DAMAGED"));
            Reset_For_Load();
            std::printf(" good %d\n", GameLoadFile(QUICK_SAVE_NAME));
        });
        EXPECT_EQ(r.out.rfind(c.text ? c.text : "damaged 0 good 1\n", 0), 0u) << r.out << r.err;
    }
}

// Tasks whose arguments name nothing fail the load, as a damaged file does,
// and a good save loads after it.
TEST_F(SaveGame, ArgumentsThatNameNothingAreRefused) {
    struct Case {
        const char* name;
        void (*spoil)(standin::World& w);
        const char* text;
    };
    const Case cases[] = {
        {"an object at a free index",
         [](standin::World&) {
             auto* gone = new Unit(1, "gone", false);
             AddTask(standin::Job_Instance, gone, nullptr, 0);
             RemoveFromInstTbl(gone->index);
         },
         "damaged 0 good 1\n"},
        {"a unit without the asked part", [](standin::World& w) { w.a->mover.owner = w.b; },
         "damaged 0 good 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildResult r = Run_In_Child([&] {
            c.spoil(world);
            if (GameSave("SPOILT") != 1) std::printf("not saved\n");
            Reset_For_Load();
            System_Error_Msg_Hook = standin::Print_Fatal_And_Exit;
            std::printf("damaged %d", GameLoadFile("SPOILT"));
            Reset_For_Load();
            std::printf(" good %d\n", GameLoadFile(QUICK_SAVE_NAME));
        });
        EXPECT_EQ(r.out.rfind(c.text, 0), 0u) << r.out << r.err;
    }
}

TEST(SaveName, TypedNamesStayInTheSaveFolder) {
    TempDir dir(true);
    std::string error;
    ASSERT_TRUE(Demo_Write_Installation(dir.path(), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file(DEMO_SAVE_FOLDER)));
    standin::Reset();
    standin::Add_Start_Task();

    char path[300] = "untouched";
    for (const char* bad : {"..", "..\\QUICK", "a/b", "a\\b", "x..y", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Format_Save_Path(bad, path, sizeof path), 0);
        EXPECT_STREQ(path, "untouched");
        EXPECT_EQ(GameSaveTyped(bad), 0);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file(DEMO_SAVE_FOLDER)),
                            std::filesystem::directory_iterator()),
              0);
    EXPECT_FALSE(dir.exists("QUICK.SAV"));
    ASSERT_EQ(Format_Save_Path("Game One", path, sizeof path), 1);
    EXPECT_STREQ(path, ".\\SAVE\\Game One.SAV");
    ASSERT_EQ(GameSaveTyped("Game One"), 1);
    EXPECT_TRUE(dir.exists("SAVE/GAME ONE.SAV"));
    // A dot in the name is no extension: it is a saved game all the same,
    // which the load list (the folder's .SAV files) offers and loads; a name
    // the list gives back keeps its one extension.
    ASSERT_EQ(GameSaveTyped("v1.2"), 1);
    EXPECT_TRUE(dir.exists("SAVE/V1.2.SAV"));
    ASSERT_EQ(Format_Save_Path("V1.2.SAV", path, sizeof path), 1);
    EXPECT_STREQ(path, ".\\SAVE\\V1.2.SAV");
    EXPECT_EQ(GameLoad(path, 0), 1);
    ASSERT_EQ(Format_Save_Path("Old.sav", path, sizeof path), 1);
    EXPECT_STREQ(path, ".\\SAVE\\Old.sav");

    ChildResult r = Run_In_Child([&] {
        Platform_Clock_Drive(5000);
        std::string name(MAX_SAVE_NAME + 1, 'n');
        Format_Save_Path(name.c_str(), path, sizeof path);
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(dir.read("ABORT000.TXT"), "System error: #83753659, build575\n");
    EXPECT_EQ(std::string(MAX_SAVE_NAME, 'n').size(), 225u);
}

}  // namespace
