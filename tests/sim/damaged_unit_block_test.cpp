// A saved demo battle in which one of a worker's owned blocks is damaged:
// the block names no unit where its owner's index stands. Loading it fails
// like any refused save, without a fatal report, and the same process then
// loads the undamaged save of that tick and runs it on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/defs/object_def.h"
#include "core/save/save_load_manager.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/task_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "tools/formats/sav_writer.h"
#include "units/move/movement.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr u32 DAMAGE_TICK = 100;
constexpr u32 RUN_AFTER_GOOD_LOAD = 30;
constexpr i32 NO_UNIT = -1;

// Every owned block that holds its owner's index, one row each: the work
// orders and the follow watcher end with it, the idle task has its task's
// position after it, the mover has it after its 36 bytes of journey.
enum RowKind { WORK_ROW, WATCH_ROW, IDLE_ROW, MOVER_ROW };
struct DamagedRow {
    const char* name;
    RowKind kind;
    WorkSlot slot;
};
const DamagedRow ROWS[] = {
    {"build", WORK_ROW, WORK_BUILD},     {"research", WORK_ROW, WORK_RESEARCH},
    {"upgrade", WORK_ROW, WORK_UPGRADE}, {"copy", WORK_ROW, WORK_CLONE},
    {"change", WORK_ROW, WORK_MUTATE},   {"mode change", WORK_ROW, WORK_CHANGE_LEVEL},
    {"repair", WORK_ROW, WORK_REPAIR},   {"follow watch", WATCH_ROW, WORK_BUILD},
    {"idle task", IDLE_ROW, WORK_BUILD}, {"mover", MOVER_ROW, WORK_BUILD},
};
constexpr i32 ROW_COUNT = static_cast<i32>(std::size(ROWS));

// The bytes one object saves, through a file of their own.
template <class T>
std::string Saved_Bytes(T* object, const std::string& name) {
    SaveLoadManager s;
    if (s.Open4Save(name.c_str()) != 1 || !s.BeginBlock(1000) || !object->SL(&s) || !s.EndBlock())
        std::_Exit(5);
    s.Close();
    std::FILE* f = std::fopen((name + ".SAV").c_str(), "rb");
    if (!f) std::_Exit(5);
    std::string file;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) file.append(buffer, n);
    std::fclose(f);
    const SavEntry e = Sav_Read_Entry(file, 1000);
    return file.substr(e.offset + 4, e.length - 4);
}

constexpr std::size_t MOVER_OWNER_AT = 36;

// The saved bytes with the i32 at offset naming no unit.
std::string Owner_At(std::string bytes, std::size_t at) {
    if (bytes.size() < at + 4) std::_Exit(6);
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>(NO_UNIT >> (8 * k) & 0xFF);
    return bytes;
}

// The same, the offset counted from the end.
std::string Without_Owner(const std::string& bytes, std::size_t fromEnd) {
    if (bytes.size() < fromEnd) std::_Exit(6);
    return Owner_At(bytes, bytes.size() - fromEnd);
}

// Writers of the damaged bytes in place of the unit's own objects: the
// game's readers meet them on load.
struct Damaged {
    std::string bytes;
    i32 Write(SaveLoadManager* s) { return s->SLBytes(bytes.data(), bytes.size()); }
};
class DamagedWork : public WorkOrder, Damaged {
  public:
    explicit DamagedWork(std::string b) : Damaged{std::move(b)} {}
    float GetProgress() override { return 0; }
    float GetTotal() override { return 0; }
    i32 GetThirdValue() override { return 0; }
    i32 Remaining() override { return 0; }
    i32 GetState() override { return 0; }
    i32 TargetId() override { return 0; }
    i32 SL(SaveLoadManager* s) override { return Write(s); }
};
class DamagedWatch : public SelfRepair, Damaged {
  public:
    explicit DamagedWatch(std::string b) : Damaged{std::move(b)} {}
    i32 SL(SaveLoadManager* s) override { return Write(s); }
};
class DamagedMover : public Movement, Damaged {
  public:
    explicit DamagedMover(std::string b) : Damaged{std::move(b)} {}
    i32 SL(SaveLoadManager* s) override { return Write(s); }
};
class DamagedIdle : public IdleTask, Damaged {
  public:
    explicit DamagedIdle(std::string b) : Damaged{std::move(b)} {}
    i32 IsRunning() override { return 0; }
    i32 Restart() override { return 0; }
    void Stop() override {}
    i32 GetState() override { return 0; }
    u32 NextEvenTick() override { return 0; }
    i32 SL(SaveLoadManager* s) override { return Write(s); }
    i32 RelinkTask() override { return 1; }
};

// The unit's owned slots, reached as the unit's own code reaches them.
struct OwnedSlots : Unit {
    static WorkOrder*& Work(Unit* u, WorkSlot slot) {
        return (u->*(&OwnedSlots::workOrders))[slot];
    }
    static SelfRepair*& Watch(Unit* u) { return u->*(&OwnedSlots::followWatcher); }
    static IdleTask*& Idle(Unit* u) { return u->*(&OwnedSlots::idleTask); }
    static Movement*& Mover(Unit* u) { return u->*(&OwnedSlots::mover); }
};

// Puts the damaged writer of the row in its slot; the one it replaces.
void* Damage(Unit* u, const DamagedRow& row, const std::string& scratch) {
    if (row.kind == WATCH_ROW) {
        SelfRepair*& slot = OwnedSlots::Watch(u);
        if (!slot) std::_Exit(7);
        SelfRepair* real = slot;
        slot = new DamagedWatch(Without_Owner(Saved_Bytes(real, scratch), 4));
        return real;
    }
    if (row.kind == MOVER_ROW) {
        Movement*& slot = OwnedSlots::Mover(u);
        if (!slot) std::_Exit(7);
        Movement* real = slot;
        slot = new DamagedMover(Owner_At(Saved_Bytes(real, scratch), MOVER_OWNER_AT));
        return real;
    }
    if (row.kind == IDLE_ROW) {
        IdleTask*& slot = OwnedSlots::Idle(u);
        if (!slot) std::_Exit(7);
        IdleTask* real = slot;
        slot = new DamagedIdle(Without_Owner(Saved_Bytes(real, scratch), 8));
        return real;
    }
    // A kind without this work order still loads one from a block that
    // holds it: the damaged block is made from one of its class.
    WorkOrder*& slot = OwnedSlots::Work(u, row.slot);
    WorkOrder* real = slot;
    WorkOrder* source = real ? real : Unit_Hooks.newWorkOrder(row.slot, u);
    if (!source) std::_Exit(7);
    slot = new DamagedWork(Without_Owner(Saved_Bytes(source, scratch), 4));
    if (source != real) delete source;
    return real;
}

void Restore(Unit* u, const DamagedRow& row, void* real) {
    if (row.kind == WATCH_ROW) {
        delete OwnedSlots::Watch(u);
        OwnedSlots::Watch(u) = static_cast<SelfRepair*>(real);
    } else if (row.kind == MOVER_ROW) {
        delete OwnedSlots::Mover(u);
        OwnedSlots::Mover(u) = static_cast<Movement*>(real);
    } else if (row.kind == IDLE_ROW) {
        delete OwnedSlots::Idle(u);
        OwnedSlots::Idle(u) = static_cast<IdleTask*>(real);
    } else {
        WorkOrder*& slot = OwnedSlots::Work(u, row.slot);
        delete slot;
        slot = static_cast<WorkOrder*>(real);
    }
}

std::string Damaged_Save(TempDir& dir, i32 row) {
    return dir.file("damaged" + std::to_string(row) + ".sav");
}

TEST(DamagedUnitBlock, EachDamagedBlockFailsTheLoadAndAGoodSaveLoadsAfterIt) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::string good = dir.file("good.sav");
    // One battle saves the good game and, at the same tick, each damaged one.
    ChildResult saved = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        while (GameTick < DAMAGE_TICK) battle.Tick(orders, &next);
        if (!battle.Save(good)) std::_Exit(3);
        Unit* mason = task_battle::Find_Unit(
            [](Unit* u) { return u->ID() == DEMO_MASON && u->GetTeam() == 1; });
        if (!mason) std::_Exit(4);
        for (i32 row = 0; row < ROW_COUNT; ++row) {
            void* real = Damage(mason, ROWS[row], dir.file("BLOCK"));
            if (!battle.Save(Damaged_Save(dir, row))) std::_Exit(3);
            Restore(mason, ROWS[row], real);
        }
        std::_Exit(0);
    });
    ASSERT_TRUE(saved.exited && saved.status == 0) << saved.status << saved.err;
    EXPECT_TRUE(
        test_support::Keep_Fuzz_Seed("gameload", "damaged_research.sav", dir.read("damaged1.sav")));

    ChildResult loaded = Run_In_Child([&] {
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
            std::printf("fatal %d\n", code);
            std::fflush(stdout);
            std::_Exit(0);
        };
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        const std::vector<Cmd> none;
        for (i32 row = 0; row < ROW_COUNT; ++row) {
            std::printf("%s %d", ROWS[row].name, battle.Load(Damaged_Save(dir, row)));
            std::fflush(stdout);
            const i32 again = battle.Load(good);
            std::size_t next = 0;
            const u32 end = GameTick + RUN_AFTER_GOOD_LOAD;
            while (again == 1 && GameTick < end) battle.Tick(none, &next);
            std::printf(" then %d %s\n", again,
                        again == 1 && battle.Save(dir.file("again.sav")) ? "ran" : "stopped");
            std::fflush(stdout);
        }
        std::_Exit(0);
    });
    ASSERT_TRUE(loaded.exited && loaded.status == 0) << loaded.status << loaded.err;
    std::string expected;
    for (const DamagedRow& row : ROWS) expected += std::string(row.name) + " 0 then 1 ran\n";
    EXPECT_EQ(loaded.out, expected);
}

}  // namespace
