// The message lines on the real scheduler: posting by text and by number,
// repeats, the sixth line, the ageing job's timing, the cut of long texts,
// the messages for other players, the saved block against its record, and
// posts from another thread while the main thread ages and draws.
#include "control/message/message_lines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "control/message/batch.h"
#include "control/select/unit_control_hooks.h"
#include "control/text/text_tables.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_fonts.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/sav_writer.h"
#include "tools/formats/syf_writer.h"
#include "tools/records/message_line_record.h"
#include "world/world_hooks.h"

namespace {

// Exercises the message lines with the live heap, scheduler and error text table. The base fixture
// empties the lines, starts the clock at 1000 and routes sounds into a vector; a test then posts,
// moves time with Tick or Run_To, and reads Message_Lines directly. Because the ageing job runs
// only from ProcessAllTasks, no line loses life unless a test ticks. The save fixture adds a
// temporary directory for round trips of the block, and the thread fixture adds a font, the
// message surface and the registration of the main thread, without which deferred work could not
// be told from direct work.
constexpr i32 MSG_ORE = 28001;
constexpr i32 MSG_ORE_SHOUTED = 28002;
constexpr i32 MSG_FIRST = 28010;  // 28010..28015: six different texts
constexpr i32 MESSAGE_BLOCK = 4000;
// Ticks from the post that starts the job to its first run; later runs follow AGEING_STEP apart.
// With a post at 1000, the runs fall at 1012, 1072, 1132 and so on.
constexpr u32 FIRST_AGEING = 12;
constexpr u32 AGEING_STEP = 60;

// Sound ids in the order the hook received them. The vector has no lock, so the thread tests rely
// on the hook being called on the main thread alone.
std::vector<i32> Sounds;

// Fills table rows 0 to 7: the two ore texts, which differ only in case so that one counts as a
// repeat of the other, then the six notices.
void Set_Texts() {
    std::vector<std::pair<i32, std::string>> rows = {{MSG_ORE, "Not enough ore"},
                                                     {MSG_ORE_SHOUTED, "NOT ENOUGH ORE"}};
    for (i32 k = 0; k < 6; ++k) rows.push_back({MSG_FIRST + k, "notice " + std::to_string(k)});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        errorMsgList[i].id = rows[i].first;
        std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text, "%s",
                      rows[i].second.c_str());
    }
    // Set last, once the eight rows are filled; TearDown puts it back to 0 with the table.
    ErrorMsgCount = static_cast<i32>(rows.size());
}

// Texts of the lines in use, in slot order, which is oldest first; free slots are skipped rather
// than returned as empty strings.
std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const MessageLine& line : Message_Lines.lines)
        if (line.inUse) out.push_back(line.text);
    return out;
}

// Number of ageing jobs in the scheduler. Tests expect 1 while lines are shown and 0 once the last
// is gone; 2 would make lines age at double speed.
i32 Ageing_Tasks() {
    i32 n = 0;
    Task* t = MajorScheduler->head;
    // The tasks form a ring, so taskCount ends the walk, not a null link.
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next) n += t->job == MessageLine_Age;
    return n;
}

// Each test gets a fresh heap and scheduler, since tasks left from one test would run in the next.
class MessageLines : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 16 << 20, 4000), 0u);
        ASSERT_EQ(Scheduler_Init(500), 1);
        AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15);
        GameTick = 1000;
        Set_Code_Page(1252);
        Install_Message_Lines();
        Set_Texts();
        Sounds.clear();
        Message_Lines = {};
        Unit_Control_Hooks.playSound = [](i32 id) { Sounds.push_back(id); };
        ResetMessageLines();
    }
    // Lines, batches and scheduler go while the heap still exists; End_Mem has to stay last.
    void TearDown() override {
        ResetMessageLines();
        Free_Batches();
        Unit_Control_Hooks.playSound = nullptr;
        std::memset(errorMsgList, 0, sizeof errorMsgList);
        ErrorMsgCount = 0;
        Set_Code_Page(1252);
        Scheduler_Shutdown();
        End_Mem();
    }
    static void Tick() {
        // The clock moves before the tasks run, so a job due at tick N runs in the call that makes
        // GameTick N.
        ++GameTick;
        ProcessAllTasks();
    }
    // On return the tasks of the given tick have already run. A tick that is already reached or
    // past does nothing.
    static void Run_To(u32 tick) {
        while (GameTick < tick) Tick();
    }
};

TEST_F(MessageLines, ARepeatInAnyCaseRenewsItsLineToTenInsteadOfTakingAnother) {
    const u32 posted = GameTick;
    EXPECT_EQ(ShowMessageById(MSG_ORE), 0);
    Run_To(posted + FIRST_AGEING + AGEING_STEP);
    // Two runs have passed, at 12 and 72 ticks, so the life of 10 is down to 8.
    ASSERT_EQ(Message_Lines.lines[0].life, 8);
    EXPECT_EQ(ShowMessageById(MSG_ORE_SHOUTED), 0);
    // The line keeps the spelling of the first post; the repeat renews only its life.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Not enough ore"}));
    EXPECT_EQ(Message_Lines.lines[0].life, MESSAGE_LIFE_FULL);
    EXPECT_EQ(Message_Lines.activeCount, 1);
    // One sound for two posts: the repeat is silent.
    EXPECT_EQ(Sounds, (std::vector<i32>{11}));
    EXPECT_EQ(Ageing_Tasks(), 1);
}

TEST_F(MessageLines, ASixthPostDropsTheOldestAndPutsTheNewestInLineFour) {
    // While a line is free, the return value is the index of the line taken.
    for (i32 k = 0; k < 5; ++k) EXPECT_EQ(ShowMessageById(MSG_FIRST + k), k);
    EXPECT_EQ(ShowMessageById(MSG_FIRST + 5), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"notice 1", "notice 2", "notice 3", "notice 4",
                                                 "notice 5"}));
    EXPECT_EQ(Message_Lines.activeCount, 5);
    // A numbered post that pushes out a line is silent.
    EXPECT_EQ(Sounds.size(), 5u);

    ResetMessageLines();
    Sounds.clear();
    // Posts by text differ from numbered ones here: the sixth still plays its sound, so six sounds
    // are expected below.
    for (i32 k = 0; k < 6; ++k) ShowMessageText(("text " + std::to_string(k)).c_str(), 3);
    EXPECT_EQ(Shown().front(), "text 1");
    EXPECT_EQ(Shown().back(), "text 5");
    // A text placed in a free line gets the shorter life of 7, but the one that pushed out the
    // oldest line gets the full 10.
    EXPECT_EQ(Message_Lines.lines[3].life, MESSAGE_LIFE_TEXT);
    EXPECT_EQ(Message_Lines.lines[4].life, MESSAGE_LIFE_FULL);
    EXPECT_EQ(Message_Lines.lines[4].owner, 3);
    EXPECT_EQ(Sounds.size(), 6u);
    // The job started before the reset leaves at its next run: one ageing.
    Run_To(GameTick + FIRST_AGEING);
    EXPECT_EQ(Ageing_Tasks(), 1);
    EXPECT_EQ(Message_Lines.lines[4].life, MESSAGE_LIFE_FULL - 1);
}

TEST_F(MessageLines, ATextLineGoesTwelvePlusSixTimesSixtyTicksAfterPosting) {
    const u32 posted = GameTick;
    ShowMessageText("short notice", MESSAGE_OWNER_SYSTEM);
    // One tick before the first run, to pin the first ageing to exactly tick 12.
    Run_To(posted + FIRST_AGEING - 1);
    EXPECT_EQ(Message_Lines.lines[0].life, MESSAGE_LIFE_TEXT);
    Tick();
    EXPECT_EQ(Message_Lines.lines[0].life, MESSAGE_LIFE_TEXT - 1);
    while (Message_Lines.lines[0].inUse && GameTick < posted + 1000) Tick();
    // Seven runs take a life of 7 to 0: the first at 12, the seventh at 12 + 6 * 60 = 372. The
    // loop's cap of 1000 ticks makes a line that stays fail here instead of hanging the test.
    EXPECT_EQ(GameTick, posted + FIRST_AGEING + 6 * AGEING_STEP);
    EXPECT_EQ(Message_Lines.activeCount, 0);
    // With no line left the job leaves the ring; the next post starts it again.
    EXPECT_EQ(Ageing_Tasks(), 0);
    ShowMessageById(MSG_ORE);
    EXPECT_EQ(Ageing_Tasks(), 1);
}

TEST_F(MessageLines, ALineMovingIntoAnExpiredOnesPlaceIsNotAgedTwiceInOnePass) {
    const u32 posted = GameTick;
    ShowMessageText("first", MESSAGE_OWNER_SYSTEM);
    // The job has already run at 12 and 72, so the second line joins its rhythm and is first aged
    // at 132, only 32 ticks after it was posted.
    Run_To(posted + 100);
    ShowMessageById(MSG_ORE);
    Run_To(posted + FIRST_AGEING + 6 * AGEING_STEP);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Not enough ore"}));
    // Aged at 132, 192, 252, 312; at 372 it moved up past the pass.
    EXPECT_EQ(Message_Lines.lines[0].life, 6);
    EXPECT_EQ(Message_Lines.activeCount, 1);
}

TEST_F(MessageLines, TextsOver256BytesAreCutAtACharacterBoundary) {
    // A line holds 256 bytes of text and a terminator. With 255 letters the two-byte character
    // would fill bytes 256 and 257, so 255 are kept; with 254 it ends exactly at byte 256 and
    // stays. The "bbb" is a separate literal because a hex escape would otherwise swallow the b's
    // as digits.
    struct Case {
        i32 codePage;
        std::string text;
        std::size_t kept;
    } cases[] = {
        {1252, std::string(300, 'a'), 256},
        // A two-byte character across the limit goes whole.
        {949, std::string(255, 'a') + "\xB0\xA1" + "bbb", 255},
        {949, std::string(254, 'a') + "\xB0\xA1" + "bbb", 256},
    };
    for (const Case& c : cases) {
        ResetMessageLines();
        Set_Code_Page(c.codePage);
        ShowMessageText(c.text.c_str(), MESSAGE_OWNER_SYSTEM);
        // The length is read back with strlen, so a cut that left out the terminator would show as
        // well.
        EXPECT_EQ(std::strlen(Message_Lines.lines[0].text), c.kept) << c.codePage;
        EXPECT_EQ(std::string(Message_Lines.lines[0].text), c.text.substr(0, c.kept));
    }
}

// A team with a fixed number and name that is allied, if at all, only with team 0, the local team
// of the test. The other overrides just satisfy the interface.
class NamedTeam final : public Team {
  public:
    NamedTeam(i32 number, i32 allied) : number_(number), allied_(allied) {}
    i32 Number() const override { return number_; }
    i32 Kind() const override { return 0; }
    i32 IsComputer() const override { return 0; }
    i32 IsAllied(i32 n) const override { return n == 0 ? allied_ : 0; }
    const char* PlayerName() const override { return "Rin"; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }

  private:
    i32 number_;
    i32 allied_;
};

TEST_F(MessageLines, ToPlayerShowsTheLocalTeamPlainlyAndOtherTeamsOnlyToAlliesInTeamMode) {
    ASSERT_EQ(CreateGameInfoManager(), 1);
    GameInfoManager* gim = GetGameInfoManager();
    NamedTeam ally(1, 1), stranger(2, 0);
    gim->teams[1] = &ally;
    gim->teams[2] = &stranger;
    World_Hooks.LocalTeam = [] { return 0; };
    // In mode 0 only the local team's message appears. In mode 2 an ally's appears with the
    // player's name in front, while a stranger's does not; the test registers no team for 5 and 9,
    // and they show nothing.
    struct Case {
        i32 subType;
        i32 team;
        const char* shown;  // null: nothing
    } cases[] = {
        {0, 0, "Not enough ore"}, {2, 1, "Rin Not enough ore"},
        {0, 1, nullptr},          {2, 2, nullptr},
        {2, 5, nullptr},          {2, 9, nullptr},
    };
    for (const Case& c : cases) {
        ResetMessageLines();
        gim->subType = c.subType;
        ShowMessageToPlayer(c.team, MSG_ORE);
        // A null is turned into an empty list first, since a std::string must not be built from a
        // null pointer.
        EXPECT_EQ(Shown(), c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{})
            << "team " << c.team << " mode " << c.subType;
    }
    World_Hooks.LocalTeam = nullptr;
    gim->Reset();
    // The manager points at ally and stranger, which live on this test's stack, so it has to go
    // before they do.
    DeleteGameInfoManager();
}

class MessageLineSave : public MessageLines {
  protected:
    // Files are opened by bare name and read back from here, so the tests depend on relative names
    // landing in this directory.
    TempDir dir{true};

    // Saves the current lines as the only block and returns the whole file's bytes. The checks are
    // EXPECT because gtest's ASSERT macros work only in functions returning void; the file is
    // closed before it is read.
    std::string Saved() {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save("LINES"), 1);
        EXPECT_EQ(s.BeginBlock(MESSAGE_BLOCK), 1);
        EXPECT_EQ(SLMessageLineVar(&s), 1);
        s.EndBlock();
        s.Close();
        return dir.read("LINES.SAV");
    }
    // Wraps the bytes in a well-formed file, so that damage lies only inside the block. It also
    // returns 0 if the file or block cannot be opened, so a test for refusal needs one good load
    // to mean anything.
    i32 Load(const std::string& block) {
        dir.write("IN.SAV", SavWriter().block(MESSAGE_BLOCK, block).str());
        SaveLoadManager s;
        if (s.Open4Load("IN") != 1 || s.GotoBlock(MESSAGE_BLOCK) != 1) return 0;
        return SLMessageLineVar(&s);
    }
};

TEST_F(MessageLineSave, TheSavedBlockMatchesTheRecordAndLoadsBack) {
    ShowMessageText("team notice", 4);
    ShowMessageById(MSG_ORE);
    // Set by hand to a nonzero value, so that a field lost on the way would be noticed.
    Message_Lines.chatLineIndex = 1;
    MessageLineRecord r;
    r.chatLineIndex = 1;
    r.activeCount = 2;
    r.lines[0] = {0, 1, 7, "team notice", 4};
    r.lines[1] = {0, 1, 10, "Not enough ore", 255};
    // The 1305 bytes are five lines of 261: 257 of text with its terminator, and four single-byte
    // values.
    ASSERT_EQ(r.str().size(), 3u + 8u + 1u + 1305u);
    EXPECT_EQ(Saved(), SavWriter().block(MESSAGE_BLOCK, r.str()).str());

    ResetMessageLines();
    // Differs from the life of 10 just saved, so the value checked below can only come from the
    // loaded bytes.
    r.lines[1].life = 3;
    ASSERT_EQ(Load(r.str()), 1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"team notice", "Not enough ore"}));
    EXPECT_EQ(Message_Lines.lines[1].life, 3);
    EXPECT_EQ(Message_Lines.lines[0].owner, 4);
    EXPECT_EQ(Message_Lines.activeCount, 2);
    EXPECT_EQ(Message_Lines.chatLineIndex, 1);
}

TEST_F(MessageLineSave, ADamagedBlockFailsTheLoadAndKeepsTheLines) {
    auto one_line = [] {
        MessageLineRecord r;
        r.activeCount = 1;
        r.lines[0] = {0, 1, 5, "loaded", 255};
        return r;
    };
    // Every case starts from a record that loads, and the lines below spoil one value in each, so
    // a refusal has a single cause.
    struct Case {
        const char* what;
        MessageLineRecord record;
    } cases[] = {{"six active", one_line()},
                 {"count against lines", one_line()},
                 {"flag 2", one_line()},
                 {"life 11", one_line()},
                 {"no terminator", one_line()}};
    // Six is more than the five lines there are; two disagrees with the one line in use.
    cases[0].record.activeCount = 6;
    cases[1].record.activeCount = 2;
    cases[2].record.lines[0].inUse = 2;
    cases[3].record.lines[0].life = 11;
    cases[4].record.lines[3].text = std::string(257, 'x');
    // Proves that the unspoiled record loads. The text posted next is in no record, so a load that
    // wrote anything before refusing would lose it.
    ASSERT_EQ(Load(one_line().str()), 1);
    ShowMessageText("kept", MESSAGE_OWNER_SYSTEM);
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.record.str()), 0) << c.what;
        EXPECT_EQ(Shown(), (std::vector<std::string>{"loaded", "kept"})) << c.what;
        EXPECT_EQ(Message_Lines.activeCount, 2) << c.what;
    }
    // A block cut short fails as well.
    EXPECT_EQ(Load(one_line().str().substr(0, 700)), 0);
}

// A network thread posts while the main thread runs the ticks and draws the
// lines into the message surface: the lock keeps the lines whole, and the
// main thread does the thread's sound and the ageing job's start.
class MessageLinesThreads : public MessageLines {
  protected:
    void SetUp() override {
        MessageLines::SetUp();
        SyfWriter w(0, 4, 4, 'a', 0, 0, 0, 4, 4);
        for (i32 k = 0; k < 26; ++k) w.glyph(4, SyfBitmap(4, 4).fill(0, 0, 2, 3));
        ASSERT_TRUE(w.save("T.SYF"));
        ASSERT_EQ(Font_Load_SYF("T", &SystemFont), 1);
        // Selects drawing through the message surface, which is created next.
        Hardware_3D = 1;
        Create_Batch_MessageLines();
        // Marks the calling thread as the main one; posts from any other leave their sound and job
        // start for it to do.
        MessageLines_Set_Main_Thread();
    }
    // The font is freed before the base TearDown, which ends the heap.
    void TearDown() override {
        Hardware_3D = 0;
        Font_Free(&SystemFont);
        MessageLines::TearDown();
    }
    TempDir dir{true};
};

TEST_F(MessageLinesThreads, AThreadPostsWhileTheMainThreadAgesAndDraws) {
    constexpr i32 POSTS = 400;
    std::atomic<bool> done{false};
    std::thread network([&done] {
        // Odd posts cycle through seven chat texts and even ones through notices 0, 2 and 4. Ten
        // different texts for five lines keep pushing lines out while the other thread ages and
        // draws them.
        for (i32 i = 0; i < POSTS; ++i) {
            if (i % 2)
                ShowMessageText(("chat line " + std::to_string(i % 7)).c_str(), 2);
            else
                ShowMessageById(MSG_FIRST + i % 6, "peer");
        }
        done = true;
    });
    while (!done) {
        Tick();
        DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
    }
    network.join();
    // The last posts may come after the loop's final draw, or all of them before its first pass.
    // This draw, after the join, does whatever work they left.
    DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
    EXPECT_FALSE(Sounds.empty());
    // The counter must agree with the in-use flags; a post and an ageing pass that overlapped
    // could leave them apart.
    EXPECT_EQ(Message_Lines.activeCount, static_cast<i32>(Shown().size()));
    EXPECT_GT(Message_Lines.activeCount, 0);
    EXPECT_EQ(Ageing_Tasks(), 1);
    // The ageing started on the main thread takes every line away in time (a
    // line that moves up past an expired one misses that pass's step).
    const u32 start = GameTick;
    while (Message_Lines.activeCount && GameTick < start + 20 * AGEING_STEP) Tick();
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    EXPECT_EQ(Ageing_Tasks(), 0);
}

TEST_F(MessageLinesThreads, AThreadsFirstPostStartsTheAgeingOnlyAtTheMainThreadsNextStep) {
    // Joined at once, so the post is complete before the checks and the outcome does not depend on
    // timing.
    std::thread([] { ShowMessageText("from the network", 1); }).join();
    EXPECT_EQ(Ageing_Tasks(), 0);
    EXPECT_TRUE(Sounds.empty());
    const u32 step = GameTick;
    // The draw carries out the waiting work: it starts the job and plays the sound, and the 12
    // ticks to the first ageing count from here.
    DrawMessageLines(Pack_Point(0, 0), Pack_Point(639, 479));
    EXPECT_EQ(Ageing_Tasks(), 1);
    EXPECT_EQ(Sounds, (std::vector<i32>{11}));
    Run_To(step + FIRST_AGEING);
    EXPECT_EQ(Message_Lines.lines[0].life, MESSAGE_LIFE_TEXT - 1);
    // The main thread's own post after it starts no second job.
    ShowMessageById(MSG_ORE);
    EXPECT_EQ(Ageing_Tasks(), 1);
}

}  // namespace
