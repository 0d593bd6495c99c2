// Lines typed on the chat bar during the demo skirmish, as Enter commits
// them: what each shows in the own message lines, what it sends as chat and
// what it changes once its command has run at its tick. In network games
// every line is chat, and the commands 2002 and 2003 of any machine's list
// change nothing.
#include "screens/chat/typed_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "control/message/message_lines.h"
#include "control/tech/mfg_tech.h"
#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "engine/base/engine_clock.h"
#include "netgame/machine/machine_hooks.h"
#include "screens/chat/chat_bar.h"
#include "screens/options/option_records.h"
#include "tests/sim/task_battle.h"
#include "tools/demo/demo_defs.h"
#include "world/fog/fog_grid.h"

namespace {

using task_battle::Battle;
using task_battle::In_Battle;

// The recorder set in Typed_Record_Chat adds to this string and the tests read it back; reaching
// it through a function lets the recorder do without captures. It keeps growing until a caller
// clears it.
std::string& Typed_Sent() {
    static std::string sent;
    return sent;
}

// The lines in use, in order, joined by "|".
std::string Typed_Shown() {
    // The separator goes in front of a line once the string holds something, so two lines give
    // "a|b" and none gives an empty string, printed as shown[].
    std::string out;
    for (const MessageLine& line : Message_Lines.lines)
        if (line.inUse) out += std::string(out.empty() ? "" : "|") + line.text;
    return out;
}

void Typed_Clear_Lines() {
    ResetMessageLines();
}

// Commits the line, runs the ticks its commands wait for and prints what
// it showed and sent.
void Typed_Line(Battle& battle, const char* line) {
    // Both records are emptied before the commit, so what is printed below belongs to this line
    // alone. State that a test reads after this call is read eight ticks after the commit, with
    // the command already run.
    Typed_Clear_Lines();
    Typed_Sent().clear();
    ChatBar_Commit(line);
    battle.Run(8);
    std::printf("%s => shown[%s] sent[%s]\n", line, Typed_Shown().c_str(), Typed_Sent().c_str());
}

// Puts a recorder in place of the chat bar's send: it notes the text, ">" and the destination, so
// "FFULL SPEED" sent to 0 is kept as "FFULL SPEED>0". Nothing separates two sends. It has to be
// called before the first line whose sent part is checked.
void Typed_Record_Chat() {
    Set_Chat_Mode(CHAT_TO_ALL);
    ChatBar_Send = [](const char* text, i32, i32 to) {
        Typed_Sent() += std::string(text) + ">" + std::to_string(to);
        return 1;
    };
}

// Reads the maximum from the kind's definition, not from a unit, because that is what the HP form
// changes. The id must have a definition, since the result of the lookup is used at once.
i32 Typed_Max_HP(i32 id) {
    return Find_Definition(id)->GetValueByKind(SELECT_HP);
}

}  // namespace

TEST(TypedCommands, SingleGameLinesActAtTheirTickAndOnlyTheUnconsumedAreChat) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Typed_Record_Chat();
        // This line leaves both flags at 1; the next one, typed in capitals, takes research alone
        // back to 0. Together they show that a line flips its flag and that case does not matter.
        Typed_Line(battle, "pproduction speed");
        std::printf("fast %d %d\n", FastProduction, FastResearch);
        Typed_Line(battle, "RRESEARCH SPEED");
        std::printf("fast %d %d\n", FastProduction, FastResearch);

        // The old maximum has to be read before the commit, since the line shown names both
        // values, as [old]->[500].
        const i32 hp = Typed_Max_HP(DEMO_HERO);
        char line[64];
        std::snprintf(line, sizeof line, "SSET %d HP 500", DEMO_HERO);
        // Typed_Line's steps are done by hand here because the expected text holds the
        // definition's own HP; comparing in place prints a plain 1 instead of a number that
        // depends on the data.
        Typed_Clear_Lines();
        ChatBar_Commit(line);
        battle.Run(8);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%s|set [%d] [%d]->[500]", line, DEMO_HERO, hp);
        std::printf("hp line %d now %d\n", Typed_Shown() == expected, Typed_Max_HP(DEMO_HERO));

        // The form names no team, and both teams' amounts end at 5000.
        Typed_Line(battle, "SSET KI 5000");
        std::printf("ki %d %d\n", Team_At(0)->GetKi(), Team_At(1)->GetKi());
        Typed_Line(battle, "sshow ki");
        // The same HP form with a weapon's id is not taken as a command, so the whole line
        // followed by ">0" must turn up as chat.
        std::snprintf(line, sizeof line, "SSET %d HP 10", DEMO_HERO_BLADE);
        Typed_Clear_Lines();
        Typed_Sent().clear();
        ChatBar_Commit(line);
        battle.Run(8);
        std::printf("weapon hp chat %d\n", Typed_Sent() == std::string(line) + ">0");

        // A known starting rate makes the flip visible: 30 goes to 1000 with the first line and
        // back to 30 with the second. Both lines act and are still sent as chat.
        Set_Frame_Rate(30);
        Typed_Line(battle, "FFULL SPEED");
        std::printf("rate %u\n", Get_Frame_Rate());
        Typed_Line(battle, "ffull speed");
        std::printf("rate %u\n", Get_Frame_Rate());
        Set_Frame_Rate(30);

        // The amount was 5000 after the lines above, so 15000 means that this line added 10000. It
        // too is both carried out and sent.
        Typed_Line(battle, "I NEED KI");
        std::printf("ki %d\n", Team_At(0)->GetKi());
        // Outside a campaign the line is consumed without being sent and the loop state stays 0;
        // the end of the test types it again in a campaign.
        Typed_Line(battle, "NNEXT MISSION");
        std::printf("state %d\n", GameLoopState);
        Typed_Line(battle, "UUNMASK ALL");
        std::printf("fog revealed %d\n", FogRevealFlag);
        Typed_Line(battle, "RRESEARCH ALL");
        std::printf("allowed %d\n", MFG_AllowAll);
        Typed_Line(battle, "SSHOW ALL TEAM INFO");
        std::printf("all teams %d\n", ShowAllTeamInfoFlag);
        // In a campaign the same line wins the mission.
        GetGameInfoManager()->gameType = GAME_CAMPAIGN;
        // No ticks are run after this commit, so the commit itself must set the victory state. It
        // comes last because it leaves the game type and the loop state changed.
        ChatBar_Commit("nnext mission");
        std::printf("campaign won %d\n", GameLoopState == LOOP_VICTORY);
    });
    EXPECT_EQ(out,
              "pproduction speed => shown[pproduction speed|Production Speed +|Research Speed +] "
              "sent[]\n"
              "fast 1 1\n"
              "RRESEARCH SPEED => shown[RRESEARCH SPEED|Research Speed -] sent[]\n"
              "fast 1 0\n"
              "hp line 1 now 500\n"
              "SSET KI 5000 => shown[SSET KI 5000|Set ki [5000]] sent[]\n"
              "ki 5000 5000\n"
              "sshow ki => shown[sshow ki|ki amount is 5000] sent[]\n"
              "weapon hp chat 1\n"
              "FFULL SPEED => shown[FFULL SPEED] sent[FFULL SPEED>0]\n"
              "rate 1000\n"
              "ffull speed => shown[ffull speed] sent[ffull speed>0]\n"
              "rate 30\n"
              "I NEED KI => shown[I NEED KI] sent[I NEED KI>0]\n"
              "ki 15000\n"
              "NNEXT MISSION => shown[NNEXT MISSION] sent[]\n"
              "state 0\n"
              "UUNMASK ALL => shown[UUNMASK ALL] sent[]\n"
              "fog revealed 1\n"
              "RRESEARCH ALL => shown[RRESEARCH ALL|All Research Possible] sent[]\n"
              "allowed 1\n"
              "SSHOW ALL TEAM INFO => shown[SSHOW ALL TEAM INFO] sent[SSHOW ALL TEAM INFO>0]\n"
              "all teams 1\n"
              "campaign won 1\n");
}

// Forms that are not commands are chat; forms naming what does not exist
// are consumed and change nothing; a number past 32 bits or a word past the
// bound makes the line chat.
TEST(TypedCommands, MalformedAndMissingFormsAreChatOrNothing) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Typed_Record_Chat();
        const i32 ki = Team_At(0)->GetKi();
        // Near misses stand side by side: 1999 and 2999 are consumed with nothing further shown,
        // while 999 makes the line chat. 99999999999 is above 4294967295 and so does not fit in 32
        // bits. The last form ends in a blank instead of a value and is consumed.
        for (const char* line :
             {"SSET", "SSET KI", "SET KI 5", "SSET GOLD 5", "SSET 1999 HP 5", "SSHOW 2999 DAMAGE",
              "SSET 999 HP 5", "SSET KI 99999999999", "SSET 1003 HP 99999999999",
              "SSET KIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKI 5", "SSET ITEM 1 "}) {
            Typed_Line(battle, line);
        }
        // The expected answer is 0: "SSET KI" without a number counts as an amount of 0 and is
        // carried out, so the starting amount is lost.
        std::printf("ki unchanged %d\n", Team_At(0)->GetKi() == ki);
    });
    EXPECT_EQ(out,
              "SSET => shown[SSET] sent[SSET>0]\n"
              "SSET KI => shown[SSET KI|Set ki [0]] sent[]\n"
              "SET KI 5 => shown[SET KI 5] sent[SET KI 5>0]\n"
              "SSET GOLD 5 => shown[SSET GOLD 5] sent[SSET GOLD 5>0]\n"
              "SSET 1999 HP 5 => shown[SSET 1999 HP 5] sent[]\n"
              "SSHOW 2999 DAMAGE => shown[SSHOW 2999 DAMAGE] sent[]\n"
              "SSET 999 HP 5 => shown[SSET 999 HP 5] sent[SSET 999 HP 5>0]\n"
              "SSET KI 99999999999 => shown[SSET KI 99999999999] sent[SSET KI 99999999999>0]\n"
              "SSET 1003 HP 99999999999 => shown[SSET 1003 HP 99999999999] "
              "sent[SSET 1003 HP 99999999999>0]\n"
              "SSET KIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKI 5 => shown[SSET "
              "KIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKI 5] sent[SSET "
              "KIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKIKI 5>0]\n"
              "SSET ITEM 1  => shown[SSET ITEM 1 ] sent[]\n"
              "ki unchanged 0\n");
}

TEST(TypedCommands, NetworkGamesSendEveryLineAndSkipTypedCommandsOfAnyList) {
    const std::string out = In_Battle([](Battle& battle) {
        battle.Run(5);
        Typed_Record_Chat();
        // The type is switched while the battle runs, before the first line is typed, so the lines
        // below are judged as a network game's.
        GetGameInfoManager()->gameType = GAME_NETWORK;
        const i32 ki0 = Team_At(0)->GetKi(), ki1 = Team_At(1)->GetKi();
        Typed_Line(battle, "I NEED KI");
        Typed_Line(battle, "SSET KI 5000");
        Typed_Line(battle, "UUNMASK ALL");
        // A peer's list holding 2002 code 3 and 2003 code 3.
        for (i32 code : {CMD_TYPED_SET, CMD_TYPED_SHOW}) {
            // The typed form's parts travel in ordinary command fields: unit holds what is named
            // and param2 the amount. The rest stays zero.
            Cmd c{};
            c.code = code;
            c.team = 1;
            c.unit = TYPED_KI;
            c.param2 = 5000;
            Typed_Clear_Lines();
            // The command goes straight to the hook, past the chat bar, so it is the command's own
            // handling that must leave the lines and the amounts alone.
            Machine_Hooks.runNetCommand(1, &c);
            std::printf("%d shown[%s]\n", code, Typed_Shown().c_str());
        }
        std::printf("ki kept %d %d fog %d\n", Team_At(0)->GetKi() == ki0,
                    Team_At(1)->GetKi() == ki1, FogRevealFlag);
    });
    EXPECT_EQ(out,
              "I NEED KI => shown[I NEED KI] sent[I NEED KI>0]\n"
              "SSET KI 5000 => shown[SSET KI 5000] sent[SSET KI 5000>0]\n"
              "UUNMASK ALL => shown[UUNMASK ALL] sent[UUNMASK ALL>0]\n"
              "2002 shown[]\n"
              "2003 shown[]\n"
              "ki kept 1 1 fog 0\n");
}
