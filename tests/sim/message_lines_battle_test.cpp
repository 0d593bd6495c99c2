// The message lines in the demo battle: one machine's notices (posted,
// aged, drawn) leave the shared state's digest as the other machine's, and
// a battle saved with lines shown and their ageing under way loads and goes
// on as the unbroken one.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "control/message/message_lines.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "engine/base/rect.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_orders.h"

namespace {

constexpr u32 NOTICE_TICKS = 500;
// Messages of the demo's table the notices post.
constexpr i32 NOTICE_IDS[] = {28058, 28090, 28015};

i32 Ageing_Tasks_In_Ring() {
    i32 n = 0;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
        n += Job_Id_Of(t->job) == JOB_MESSAGE_LINE_AGE;
    return n;
}

// Every 40 ticks a burst of notices; the lines drawn each tick.
void Post_Notices() {
    if (GameTick % 40 != 0) return;
    ShowMessageText("a notice for this machine", MESSAGE_OWNER_SYSTEM);
    for (i32 id : NOTICE_IDS) ShowMessageById(id);
    ShowMessageToPlayer(0, NOTICE_IDS[0]);
}

std::string Notice_Machine(const std::string& data, bool notices) {
    ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, data);
        const std::vector<Cmd> orders = Demo_Orders();
        std::size_t next = 0;
        i32 mostTasks = 0;
        while (GameTick < NOTICE_TICKS) {
            if (notices) Post_Notices();
            battle.Tick(orders, &next);
            if (notices) DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
            mostTasks = std::max(mostTasks, Ageing_Tasks_In_Ring());
            std::printf("%u %016llx\n", GameTick,
                        static_cast<unsigned long long>(Hash_Game_State()));
        }
        std::printf("ageing %d\n", mostTasks);
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

std::vector<std::string> Lines_Of_Run(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(MessageLinesBattle, AMachineShowingNoticesKeepsTheOthersDigests) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    std::vector<std::string> shown = Lines_Of_Run(Notice_Machine(dir.file("demo"), true));
    std::vector<std::string> quiet = Lines_Of_Run(Notice_Machine(dir.file("demo"), false));
    ASSERT_EQ(shown.size(), NOTICE_TICKS + 1);
    ASSERT_EQ(quiet.size(), shown.size());
    // The ageing job was in the ring of one machine only.
    EXPECT_EQ(shown.back(), "ageing 1");
    EXPECT_EQ(quiet.back(), "ageing 0");
    shown.pop_back();
    quiet.pop_back();
    EXPECT_EQ(shown, quiet);
}

std::string Shown_Lines() {
    std::string out = " count " + std::to_string(Message_Lines.activeCount);
    for (const MessageLine& line : Message_Lines.lines)
        if (line.inUse)
            out += " [" + std::string(line.text) + " " + std::to_string(line.life) + "]";
    return out;
}

TEST(MessageLinesBattle, ABattleSavedWithLinesAgeingGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = 330;
    run.endTick = 700;
    run.seedName = "message_lines_mid.sav";
    run.orders = Demo_Orders();
    run.beforeTick = [] {
        if (GameTick == 240 || GameTick == 280) Post_Notices();
        return 0;
    };
    run.atSave = [] {
        return Message_Lines.activeCount == 5 && Ageing_Tasks_In_Ring() == 1 ? 0 : 6;
    };
    run.report = [] { return Shown_Lines() + " ageing " + std::to_string(Ageing_Tasks_In_Ring()); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    ASSERT_FALSE(first.empty());
    // The lines of tick 280 still age at tick 700.
    EXPECT_NE(first.find("ageing 1"), std::string::npos) << first;
}

}  // namespace
