// The campaign words in a saved battle: a campaign's mission played on the
// demo battle is saved mid-run, its words come back with the load and the
// loaded battle saves the same bytes and runs on as the saved one; a word
// out of its range in the file fails the load.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "screens/campaign/campaign_state.h"
#include "tests/sim/save_run.h"
#include "tools/formats/sav_writer.h"

namespace {

constexpr u32 GLOBALS_BLOCK = 4000;
constexpr std::size_t CAMPAIGN_WORDS_BYTES = 6 * 4;

std::string Words() {
    char text[64];
    std::snprintf(text, sizeof text, " words %d %d %d %d %d %d", CampaignContinueFlag,
                  CurrentCampaign, CurrentMission, LastCampaign, LastMission, missionWon);
    return text;
}

TEST(CampaignWordsSave, ASavedCampaignBattleKeepsItsWordsAndABadWordFailsTheLoad) {
    TempDir dir;
    const std::string demo = dir.file("demo");
    Copy_Demo_Installation(demo);
    save_run::SaveRun run;
    run.saveTick = 20;
    run.endTick = 26;
    run.atSave = [] {
        CurrentCampaign = 2;
        CurrentMission = 3;
        LastCampaign = 2;
        LastMission = 3;
        return 0;
    };
    run.report = Words;
    const std::string first = save_run::Save_Then_Run(demo, "", dir.file("first.sav"), run);
    ASSERT_NE(first.find(" words 0 2 3 2 3 -1"), std::string::npos) << first;

    // The loaded battle keeps the words the file holds.
    run.atSave = [] { return 0; };
    const std::string second =
        save_run::Save_Then_Run(demo, dir.file("first.sav"), dir.file("second.sav"), run);
    EXPECT_EQ(second, first);
    const std::string saved = dir.read("first.sav");
    EXPECT_TRUE(dir.read("second.sav") == saved);
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("gameload", "campaign_words_mid.sav", saved));

    // The block of global variables ends with the six words.
    const SavEntry globals = Sav_Read_Entry(saved, GLOBALS_BLOCK);
    const std::size_t words = globals.offset + globals.length - CAMPAIGN_WORDS_BYTES;
    EXPECT_EQ(saved.substr(words + 4, 4), std::string("\x02\x00\x00\x00", 4));
    std::string bad = saved;
    bad[words + 8] = 5;  // mission index 5: no such mission
    dir.write("bad.sav", bad);
    const ChildResult r = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(demo);
        options.load = dir.file("bad.sav");
        Sim_Battle battle;
        std::_Exit(battle.Begin(options, stderr) ? 0 : 2);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 2) << r.err;
}

}  // namespace
