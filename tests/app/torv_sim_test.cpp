// torv-sim on the demo installation with its scripted orders: two runs give
// the same digests; a run saved halfway, loaded and run on gives the
// unbroken run's digests; save, load and save give the same file; a decided
// battle ends the run with its result, the first campaign stage soon. The
// demo fight runs to one team's end, saved and loaded in the middle of it.
// Bad command lines and orders files end with a clear error and a non-zero
// exit.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/app_support.h"
#include "tests/support/demo_install.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_orders.h"
#include "tools/formats/sim_orders_writer.h"

namespace {

using app_test::Run_Program;

constexpr const char SIM[] = "torv-sim";
const std::string TICKS = std::to_string(DEMO_ORDER_TICKS);
const std::string HALF = std::to_string(DEMO_ORDER_TICKS / 2);

// The digest lines "tick hash"; the run's end report follows them.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            lines.push_back(line);
    return lines;
}

// The end report's lines.
std::vector<std::string> Report(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && !std::isdigit(static_cast<unsigned char>(line[0])))
            lines.push_back(line);
    return lines;
}

class TorvSim : public ::testing::Test {
  protected:
    void SetUp() override {
        Copy_Demo_Installation(dir.file("demo"));
        orders = dir.file("demo/") + DEMO_ORDERS;
    }
    ChildResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--data", dir.file("demo")});
        return Run_Program(SIM, args, {{"TORV_BACKEND", "headless"}});
    }

    TempDir dir;
    std::string orders;
};

TEST_F(TorvSim, RunsAgreeAcrossASaveAndLoad) {
    const std::vector<std::string> battle = {"--map",  "DEMO.MAP", "--ticks",  TICKS,
                                             "--seed", "7",        "--orders", orders};
    std::vector<std::string> saving = battle;
    saving.insert(saving.end(), {"--save-at", HALF, dir.file("half.sav")});
    const ChildResult first = Run(saving);
    ASSERT_TRUE(first.exited && first.status == 0) << first.status << first.err;
    const std::vector<std::string> unbroken = Lines(first.out);
    ASSERT_EQ(unbroken.size(), static_cast<std::size_t>(DEMO_ORDER_TICKS));
    EXPECT_EQ(unbroken.front().rfind("1 ", 0), 0u) << unbroken.front();

    const ChildResult second = Run(battle);
    ASSERT_TRUE(second.exited && second.status == 0) << second.err;
    EXPECT_EQ(Lines(second.out), unbroken) << "a second run, and saving, change nothing";

    const ChildResult loaded = Run({"--load", dir.file("half.sav"), "--ticks", TICKS, "--orders",
                                    orders, "--save-at", HALF, dir.file("again.sav")});
    ASSERT_TRUE(loaded.exited && loaded.status == 0) << loaded.err;
    const std::vector<std::string> rest(unbroken.begin() + DEMO_ORDER_TICKS / 2, unbroken.end());
    EXPECT_EQ(Lines(loaded.out), rest);
    const std::string saved = dir.read("half.sav");
    EXPECT_GT(saved.size(), 324u);
    EXPECT_TRUE(saved == dir.read("again.sav")) << "save, load, save: the same file";
    EXPECT_EQ(dir.read("half.sav.rng"), dir.read("again.sav.rng"));

    const ChildResult other = Run({"--map", "DEMO.MAP", "--ticks", "50", "--seed", "8"});
    ASSERT_TRUE(other.exited && other.status == 0) << other.err;
    EXPECT_NE(Lines(other.out).back(), unbroken[49]) << "the seed reaches the state";
}

// A skirmish against the computer on the demo map: the teams of the map's
// records but the last (its third start is no team's), each from a random
// start; two runs agree, and a run saved and loaded goes on as the
// unbroken one, save, load and save giving the same file.
TEST_F(TorvSim, ASkirmishRunsAgreeAcrossASaveAndLoad) {
    const std::vector<std::string> battle = {"--map", "DEMO.MAP", "--skirmish", "--ticks",
                                             "600",   "--seed",   "3"};
    std::vector<std::string> saving = battle;
    saving.insert(saving.end(), {"--save-at", "300", dir.file("sk.sav")});
    const ChildResult first = Run(saving);
    ASSERT_TRUE(first.exited && first.status == 0) << first.status << first.err;
    const std::vector<std::string> unbroken = Lines(first.out);
    ASSERT_EQ(unbroken.size(), 600u);
    const std::vector<std::string> report = Report(first.out);
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[0].rfind("team 0: 5 live units", 0), 0u) << report[0];
    EXPECT_EQ(report[1].rfind("team 1: 5 live units", 0), 0u) << report[1];
    EXPECT_EQ(report[2].rfind("team 2: ", 0), 0u) << "the neutral team comes third";

    const ChildResult second = Run(battle);
    ASSERT_TRUE(second.exited && second.status == 0) << second.err;
    EXPECT_EQ(Lines(second.out), unbroken);
    EXPECT_NE(Lines(second.out),
              Lines(Run({"--map", "DEMO.MAP", "--ticks", "600", "--seed", "3"}).out))
        << "a skirmish is not the game on the map's settings";

    const ChildResult loaded = Run(
        {"--load", dir.file("sk.sav"), "--ticks", "600", "--save-at", "300", dir.file("sk2.sav")});
    ASSERT_TRUE(loaded.exited && loaded.status == 0) << loaded.err;
    EXPECT_EQ(Lines(loaded.out), std::vector<std::string>(unbroken.begin() + 300, unbroken.end()));
    EXPECT_TRUE(dir.read("sk.sav") == dir.read("sk2.sav")) << "save, load, save: the same file";
}

// --view --png-at draws the battle without a window and writes the screen
// after the tick; the digests are those of the run without it.
TEST_F(TorvSim, ViewWritesItsPictureAndKeepsTheDigests) {
    const std::vector<std::string> battle = {"--map",  "DEMO.MAP", "--ticks",  "240",
                                             "--seed", "7",        "--orders", orders};
    const ChildResult bare = Run(battle);
    ASSERT_TRUE(bare.exited && bare.status == 0) << bare.err;
    std::vector<std::string> viewing = battle;
    viewing.insert(viewing.end(), {"--view", "--png-at", "240", dir.file("view.png")});
    const ChildResult viewed =
        Run_Program(SIM,
                    [&] {
                        std::vector<std::string> args = viewing;
                        args.insert(args.begin(), {"--data", dir.file("demo")});
                        return args;
                    }(),
                    {{"TORV_BACKEND", "headless"}, {"RENDER3D", "SOFTWARE"}});
    ASSERT_TRUE(viewed.exited && viewed.status == 0) << viewed.err;
    EXPECT_EQ(Lines(viewed.out), Lines(bare.out));
    ScreenPicture picture;
    ASSERT_TRUE(app_test::Read_Png(dir.file("view.png"), &picture));
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
}

// --intro plays the installation's intro movie before the first tick, at its
// own pace on real time (the demo's lasts five seconds), though the battle
// runs on a driven clock: the battle after it is the one without it; without
// --view it is refused.
TEST_F(TorvSim, IntroPlaysBeforeTheBattleAndLeavesItUnchanged) {
    const std::vector<std::string> battle = {"--map", "DEMO.MAP", "--ticks", "20"};
    const ChildResult bare = Run(battle);
    ASSERT_TRUE(bare.exited && bare.status == 0) << bare.err;
    std::vector<std::string> args = {"--data", dir.file("demo")};
    args.insert(args.end(), battle.begin(), battle.end());
    args.insert(args.end(), {"--view", "--intro", "--png-at", "20", dir.file("intro.png")});
    const auto started = std::chrono::steady_clock::now();
    const ChildResult viewed =
        Run_Program(SIM, args, {{"TORV_BACKEND", "headless"}, {"RENDER3D", "SOFTWARE"}});
    ASSERT_TRUE(viewed.exited && viewed.status == 0) << viewed.err;
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    EXPECT_EQ(Lines(viewed.out), Lines(bare.out));
    std::vector<std::string> noView = battle;
    noView.push_back("--intro");
    const ChildResult refused = Run(noView);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--intro takes --view"), std::string::npos) << refused.err;
}

// Orders are queued in their team's machine one tick ahead: a save taken
// with a list waiting for the next tick holds it, and it runs after the load.
TEST_F(TorvSim, AListQueuedForTheNextTickRunsAfterALoad) {
    i32 due = 0;
    for (const Cmd& c : Demo_Orders())
        if (c.executeTick > DEMO_ORDER_TICKS / 2) {
            due = c.executeTick;
            break;
        }
    ASSERT_GT(due, 0);
    const std::string at = std::to_string(due - 1);
    const std::vector<std::string> battle = {"--map",  "DEMO.MAP", "--ticks",  TICKS,
                                             "--seed", "7",        "--orders", orders};
    std::vector<std::string> saving = battle;
    saving.insert(saving.end(), {"--save-at", at, dir.file("queued.sav")});
    const ChildResult first = Run(saving);
    ASSERT_TRUE(first.exited && first.status == 0) << first.err;
    const std::vector<std::string> unbroken = Lines(first.out);
    const ChildResult loaded =
        Run({"--load", dir.file("queued.sav"), "--ticks", TICKS, "--orders", orders});
    ASSERT_TRUE(loaded.exited && loaded.status == 0) << loaded.err;
    EXPECT_EQ(Lines(loaded.out),
              std::vector<std::string>(unbroken.begin() + (due - 1), unbroken.end()));
    // Without the orders file the next tick still runs the list: it came
    // with the save.
    const ChildResult bare =
        Run({"--load", dir.file("queued.sav"), "--ticks", std::to_string(due)});
    ASSERT_TRUE(bare.exited && bare.status == 0) << bare.err;
    ASSERT_EQ(Lines(bare.out).size(), 1u);
    EXPECT_EQ(Lines(bare.out)[0], unbroken[due - 1]);
}

// The two players ally with each other: nobody is left to fight, the game
// is decided (state 8, result 2), and the run ends on that tick.
TEST_F(TorvSim, ADecidedBattleEndsTheRunWithItsResult) {
    // Units 0 and 3 are the first of the demo's teams 0 and 1: their lists
    // go into their teams' machines, which issue the alliance changes.
    Cmd toOne{};
    toOne.executeTick = 5;
    toOne.code = 5016;
    toOne.unit = 0;
    toOne.param1 = 1 << 1;
    Cmd toZero = toOne;
    toZero.executeTick = 6;
    toZero.unit = 3;
    toZero.param1 = 1 << 0;
    dir.write("ally.ord", Sim_Orders_File({toOne, toZero}).str());
    const ChildResult r =
        Run({"--map", "DEMO.MAP", "--ticks", "50", "--orders", dir.file("ally.ord")});
    ASSERT_TRUE(r.exited && r.status == 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5].substr(0, 2), "6 ");
    ASSERT_FALSE(Report(r.out).empty());
    EXPECT_EQ(Report(r.out)[0], "result 8 2");
}

// Two teams fight until one has nothing left: the runs agree, a save taken
// while bullets fly and swings run loads into the same fight, and by the end
// nothing dead is left behind but a unit still in its death.
// The campaign's stages: the first is won once the fighter its script sends
// from team 0's camp reaches the marked place, in a few seconds; another
// waits for its goal while its computer player spends on building.
TEST_F(TorvSim, TheFirstStageIsWonInSecondsAndAnotherWaitsForItsGoal) {
    const ChildResult first = Run({"--map", "Map/SINGLE/A-1.map", "--ticks", "300"});
    ASSERT_TRUE(first.exited && first.status == 0) << first.err;
    EXPECT_GT(Lines(first.out).size(), 60u) << "not before the fighter has walked";
    EXPECT_LT(Lines(first.out).size(), 300u);
    ASSERT_FALSE(Report(first.out).empty());
    EXPECT_EQ(Report(first.out)[0], "result 6 1");

    const ChildResult other = Run({"--map", "Map/SINGLE/C-3.map", "--ticks", "300"});
    ASSERT_TRUE(other.exited && other.status == 0) << other.err;
    EXPECT_EQ(Lines(other.out).size(), 300u);
    const std::vector<std::string> report = Report(other.out);
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[0].substr(0, 7), "team 0:") << "no result";
    EXPECT_EQ(report[1].find("ki 500,"), std::string::npos) << report[1];
}

TEST_F(TorvSim, TheDemoFightRunsToItsEndAcrossASaveAndLoad) {
    const std::string fight = dir.file("demo/") + DEMO_FIGHT_ORDERS;
    const std::string ticks = std::to_string(DEMO_FIGHT_TICKS);
    const std::string middle = std::to_string(DEMO_FIGHT_TICKS / 8);
    const std::vector<std::string> battle = {"--map",  "DEMO.MAP", "--ticks",  ticks,
                                             "--seed", "3",        "--orders", fight};
    std::vector<std::string> saving = battle;
    saving.insert(saving.end(), {"--save-at", middle, dir.file("fight.sav")});
    const ChildResult first = Run(saving);
    ASSERT_TRUE(first.exited && first.status == 0) << first.status << first.err;
    // The computer's fall decides the battle: the run ends 90 ticks later
    // with a victory, before its last tick.
    const std::vector<std::string> unbroken = Lines(first.out);
    ASSERT_GT(unbroken.size(), static_cast<std::size_t>(DEMO_FIGHT_TICKS / 8));
    ASSERT_LT(unbroken.size(), static_cast<std::size_t>(DEMO_FIGHT_TICKS));
    const std::vector<std::string> report = Report(first.out);
    ASSERT_EQ(report.size(), 5u) << first.out.substr(first.out.size() - 200);
    EXPECT_EQ(report[0], "result 6 1");
    const bool westLeft = !report[1].starts_with("team 0: 0 live units,");
    const bool eastLeft = !report[2].starts_with("team 1: 0 live units,");
    EXPECT_NE(westLeft, eastLeft) << report[1] << " / " << report[2];
    // The east camp's last units fall before its centre, whose fall ends the
    // run: no death is still running then and nothing dead is held.
    EXPECT_EQ(report[4], "left: 0 dead units, 0 bullets");

    const ChildResult second = Run(battle);
    ASSERT_TRUE(second.exited && second.status == 0) << second.err;
    EXPECT_EQ(Lines(second.out), unbroken);
    EXPECT_EQ(Report(second.out), report);

    // At the save the fight is on: bullets are in the air.
    std::vector<std::string> toSave = battle;
    toSave[3] = middle;
    const ChildResult atSave = Run(toSave);
    ASSERT_TRUE(atSave.exited && atSave.status == 0) << atSave.err;
    ASSERT_EQ(Report(atSave.out).size(), 4u);
    EXPECT_EQ(Report(atSave.out)[3].find(", 0 bullets"), std::string::npos)
        << Report(atSave.out)[3];

    const ChildResult loaded = Run({"--load", dir.file("fight.sav"), "--ticks", ticks, "--orders",
                                    fight, "--save-at", middle, dir.file("fight2.sav")});
    ASSERT_TRUE(loaded.exited && loaded.status == 0) << loaded.err;
    EXPECT_EQ(Lines(loaded.out),
              std::vector<std::string>(unbroken.begin() + DEMO_FIGHT_TICKS / 8, unbroken.end()));
    EXPECT_EQ(Report(loaded.out), report);
    EXPECT_TRUE(dir.read("fight.sav") == dir.read("fight2.sav")) << "save, load, save";
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("gameload", "fight_mid.sav", dir.read("fight.sav")));
}

TEST_F(TorvSim, BadInputEndsWithAReason) {
    dir.write("cut.ord", std::string(33, '\0'));
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {{"--map", "DEMO.MAP"}, 2, "--ticks is missing"},
        {{"--map", "DEMO.MAP", "--ticks", "5", "--orders", dir.file("cut.ord")},
         1,
         "not a whole number of 32-byte orders"},
        {{"--map", "DEMO.MAP", "--ticks", "5", "--orders", dir.file("none.ord")},
         1,
         "cannot open the orders file"},
        {{"--map", "NONE.MAP", "--ticks", "5"},
         1,
         "Map/NONE.MAP is not a map this installation can play"},
        {{"--load", dir.file("none.sav"), "--ticks", "5"}, 1, "none.sav.rng is missing"},
    };
    for (const Case& c : cases) {
        const ChildResult r = Run(c.args);
        EXPECT_TRUE(r.exited) << c.reason;
        EXPECT_EQ(r.status, c.status) << c.reason << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << c.reason;
    }
}

}  // namespace
