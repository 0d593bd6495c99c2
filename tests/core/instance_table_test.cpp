// The instance table: how indexes are handed out and taken back, its fatal
// checks, the order of deletion at the end of a battle and the mirror check
// that the fatal report quotes.
#include "core/instance/instance_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "core/shell/fatal_error.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "tests/core/fatal_cases.h"
#include "tests/core/standin_world.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/sav_writer.h"

namespace {

using standin::Unit;
using standin::Weapon;

class InstanceTable : public ::testing::Test {
  protected:
    // Starts each test from a fresh battle, which is why the first unit made gets index 0.
    void SetUp() override { standin::Reset(); }
};

TEST_F(InstanceTable, IndexesAreReusedLastFreedFirst) {
    auto* a = new Unit(1, "a", false);
    auto* b = new Unit(1, "b", false);
    auto* c = new Unit(1, "c", false);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(c->index, 2);
    EXPECT_EQ(_InstCount, 3);
    // Freeing index 1 puts it on top of the free stack, so the next unit takes 1 and not the
    // untouched 3.
    delete b;
    EXPECT_EQ(Index2Ptr(1), nullptr);
    auto* d = new Unit(1, "d", false);
    EXPECT_EQ(d->index, 1);
    EXPECT_EQ(Index2Ptr(1), d);
    EXPECT_EQ(Compare_Inst_Table(), 1);
}

// The walk over used slots sees exactly the occupied indexes, in ascending
// order, across the used bits' word boundaries and after removals.
TEST_F(InstanceTable, WalkVisitsExactlyTheUsedSlotsInOrder) {
    std::vector<Unit*> units;
    // On a fresh table the units take indexes 0 to 199, so a position in the vector is also the
    // index. The removals below hit both sides of the 64-bit word edges, 63 with 64 and 127 with
    // 128.
    for (int k = 0; k < 200; ++k) units.push_back(new Unit(1, "u", false));
    for (int k : {0, 5, 63, 64, 100, 127, 128, 199}) {
        delete units[k];
        units[k] = nullptr;
    }
    auto* reused = new Unit(1, "again", false);
    EXPECT_EQ(reused->index, 199) << "the last freed";
    std::vector<i32> expected;
    // Reads the table slot by slot, which gives an answer that does not depend on the used bits
    // being tested.
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (Index2Ptr(i)) expected.push_back(i);
    std::vector<i32> walked;
    // The search includes its starting index, so each step must go on from i + 1 or it would find
    // the same slot for ever.
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1))
        walked.push_back(i);
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(Next_Instance_In_Use(190), 190);
    EXPECT_EQ(Next_Instance_In_Use(128), 129);
    EXPECT_EQ(Next_Instance_In_Use(200), -1);
    // A start one past the table must be accepted, because the walk asks for exactly that after
    // finding the last slot.
    EXPECT_EQ(Next_Instance_In_Use(_gMaxInstances), -1);

    // The last slot of the table, reached by a walk from the start.
    for (Unit*& u : units) delete u, u = nullptr;
    delete reused;
    std::vector<Unit*> all;
    // Slots freed earlier lie on top of the free stack, so positions no longer match indexes. The
    // highest slot has stayed at the bottom and goes to the last unit made, which is why
    // all.back() is the one left standing at the end.
    for (i32 i = 0; i < _gMaxInstances; ++i) all.push_back(new Unit(1, "all", false));
    for (i32 i = 0; i < _gMaxInstances - 1; ++i) delete all[static_cast<std::size_t>(i)];
    EXPECT_EQ(Next_Instance_In_Use(0), _gMaxInstances - 1);
    delete all.back();
    EXPECT_EQ(Next_Instance_In_Use(0), -1);
}

// Every object but the weapons first, so that a unit can still reach its
// weapons while it goes; the weapons after.
std::vector<std::string> g_deleted;
// The destructor of the derived part runs before its bases are destroyed, so name can still be
// read when it is logged.
struct LoggedUnit : Unit {
    using Unit::Unit;
    ~LoggedUnit() override { g_deleted.push_back(name); }
};
// Logs a fixed word, so the test pins down that weapons go last but not which of the two goes
// first.
struct LoggedWeapon : Weapon {
    using Weapon::Weapon;
    ~LoggedWeapon() override { g_deleted.push_back("weapon"); }
};

TEST_F(InstanceTable, FlushDeletesWeaponsLast) {
    g_deleted.clear();
    // Weapons and units are created in turn, with a weapon first, so deleting in plain index order
    // would give a different log. Nothing here keeps a pointer, as the flush deletes the objects
    // through the table.
    new LoggedWeapon(standin::WEAPON_ID, nullptr, true);
    new LoggedUnit(1, "first", false);
    new LoggedWeapon(standin::WEAPON_ID, nullptr, true);
    new LoggedUnit(1, "second", false);
    Flush_Inst_Table();
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"first", "second", "weapon", "weapon"}));
    EXPECT_EQ(_InstCount, 0);
}

TEST_F(InstanceTable, CommandsGoByDeliveryKind) {
    struct Orders : Unit {
        using Unit::Unit;
        // The comma expression logs the letter and then returns 1.
        i32 SetCmd(const Cmd*) override { return log.push_back('S'), 1; }
        i32 AddCmd(const Cmd*) override { return log.push_back('A'), 1; }
        i32 PushCmd(const Cmd*) override { return log.push_back('P'), 1; }
        i32 GetMotionFlag() override { return motion; }
        void ClearMotionFlag() override { motion = 0; }
        std::string log;
        i32 motion = 1;
    };
    auto* o = new Orders(1, "o", false);
    Cmd cmd{};
    cmd.unit = o->index;
    for (u8 kind : {CMD_REPLACE, CMD_APPEND, CMD_PUSH}) {
        cmd.delivery = kind;
        SetCmd2Instance(&cmd);
    }
    AddCmd2Instance(&cmd);
    PushCmd2Instance(&cmd);
    // The first three letters come from the delivery kinds, replace, append and push; the last two
    // come from the direct calls, which ignore that cmd.delivery still says push.
    EXPECT_EQ(o->log, "SAPAP");
    EXPECT_EQ(o->motion, 0);
}

TEST_F(InstanceTable, NextSameKindUnitSkipsOthers) {
    auto* a = new Unit(1, "a", false);
    auto* enemy = new Unit(1, "enemy", false);
    enemy->team = 1;
    auto* dead = new Unit(1, "dead", false);
    dead->life = 1;
    auto* b = new Unit(1, "b", false);
    // From index 0 the search passes the unit of the other team and the one whose life is 1, and
    // stops at 3. From 3 it wraps round to 0.
    EXPECT_EQ(FindNextSameKindUnit(a->index), b);
    EXPECT_EQ(FindNextSameKindUnit(b->index), a);
}

TEST_F(InstanceTable, DeleteLaterWaitsSixtyTicks) {
    standin::Add_Start_Task();
    // The counter is static and carries over from earlier tests, so the test compares with its
    // value now.
    int before = Unit::deleted;
    DeleteObjectLater(new Unit(1, "late", false));
    // The tick jumps by 59 with a single pass over the tasks, so the wait is measured by GameTick
    // and not by the number of passes. One more tick makes 60 and the unit goes.
    GameTick += 59;
    ProcessAllTasks();
    EXPECT_EQ(Unit::deleted, before);
    ++GameTick;
    ProcessAllTasks();
    EXPECT_EQ(Unit::deleted, before + 1);
    EXPECT_EQ(_InstCount, 0);
}

TEST(InstanceTableFatal, Reports) {
    const FatalCase cases[] = {
        {"the 16385th registration",
         [] {
             // Runs MAX_INSTANCES + 1 times: 16384 units fill the table and the next one finds no
             // free index.
             for (int i = 0; i <= MAX_INSTANCES; ++i) new Unit(1, "u", false);
         },
         "FATAL 5739: 0x000003E9. _InstCount(16384), _gMaxInstances(16384)\n"},
        {"an index below the table", [] { Index2Ptr(-1); },
         "FATAL 35462452: index Error Instance 807"},
        {"a second removal",
         [] {
             // The unit has index 0 and keeps it after the first removal, so the second call names
             // a slot that is already free.
             auto* u = new Unit(1, "u", false);
             RemoveFromInstTbl(u->index);
             RemoveFromInstTbl(u->index);
         },
         "FATAL 55555: dbgInstTbl[0] RemoveInstanceFromInstTbl"},
        {"a table that differs from its mirror",
         [] {
             new Unit(1, "u", false);
             // Blanks the mirror alone, so slot 0 holds a unit in one table and null in the other
             // when the flush compares them.
             InstTblMirror[0] = nullptr;
             Flush_Inst_Table();
         },
         "FATAL 281479: NOT MATCHED INSTANCE TABLE"},
        {"a command for a free index",
         [] {
             Cmd cmd{};
             cmd.unit = 4;
             SetCmd2Instance(&cmd);
         },
         "FATAL 7819273: NULL [4] PTR in SetCmd2Instance"},
        {"the life state of a plain root object",
         [] {
             // A plain root object on the stack is not registered, hence the index of -1 in the
             // report.
             K2Object o;
             o.GetLifeState();
         },
         "FATAL 373625: InstanceIndex() = -1, ID() = 0,0\n"},
        {"a major type below the families", [] { CreateK2Object(5, MAJOR_OBJCHILD); },
         "FATAL 918174: CreateK2Object Invalid ID[5]"},
        {"a major type above the families", [] { CreateK2Object(6, 17); },
         "FATAL 918174: CreateK2Object Invalid ID[6]"},
    };
    Expect_Fatal_Cases(cases);
}

// A root record whose check byte is not the one written came from a file:
// the object refuses it with no fatal report.
TEST(InstanceTableFatal, ARootRecordWithAnotherCheckByteFailsItsLoad) {
    ChildResult r = Run_In_Child([] {
        System_Error_Msg_Hook = standin::Print_Fatal_And_Exit;
        // The process id keeps test runs going on at the same time from sharing one file.
        std::string name = "/tmp/torv-root-" + std::to_string(getpid());
        // Tries a wrong byte, 231, and then the expected one, which the output shows to be 232.
        // The check byte is the last of the ten in the record.
        for (u8 check : {u8{231}, K2OBJECT_CHECK}) {
            ByteWriter record;
            record.u16(1001).i16(10).i16(20).i16(0).u8(0).u8(check);
            SavWriter().block(1000, record.str()).save(name + ".SAV");
            SaveLoadManager s;
            s.Open4Load(name.c_str());
            s.GotoBlock(1000);
            std::remove((name + ".SAV").c_str());
            K2Object o;
            // SL returns 0 for the refused record and 1 for the accepted one. The second line
            // appears only if the first load returned normally instead of ending the child.
            std::printf("%d %d\n", check, o.SL(&s));
        }
    });
    EXPECT_EQ(r.out, "231 0\n232 1\n") << r.err;
}

TEST(InstanceTableFatal, RemovalOfAFreeIndexLeavesTheStackAlone) {
    ChildResult r = Run_In_Child([] {
        standin::Reset();
        // Prints the top of the free stack at the moment of the report. On a fresh table of 16384
        // free slots it is 16383, so any push made before the check would show as a higher number.
        System_Error_Msg_Hook = [](i32 code) {
            std::printf("top %d\n", InstFreeTop);
            standin::Print_Fatal_And_Exit(code);
        };
        RemoveFromInstTbl(3);
    });
    EXPECT_EQ(r.out, "top 16383\nFATAL 55555: dbgInstTbl[3] RemoveInstanceFromInstTbl\n");
}

TEST(InstanceTableFatal, FatalReportNamesADifferentTable) {
    TempDir dir(true);
    ChildResult r = Run_In_Child([] {
        standin::Reset();
        Platform_Clock_Drive(5000);
        Install_Fatal_Report();
        new Unit(1, "u", false);
        // One blanked mirror slot is enough to change the verdict in the dump from IDENTICAL to
        // DIFFERENT. It has to happen before the report, which compares the tables as it builds
        // its text.
        InstTblMirror[0] = nullptr;
        Report_System_Error(1, "broken");
    });
    EXPECT_EQ(r.status, static_cast<int>(FATAL_EXIT_CODE));
    EXPECT_EQ(dir.read("ABORT000.TXT"),
              "System error #00001: broken - DIFFERENT INSTTBL, build575\n");
}

}  // namespace
