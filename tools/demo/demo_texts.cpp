/*
 * Collects the demo's messages from this file and its neighbours and writes them to the database
 * as the tables ErrorMsg and ResearchName. All_Messages joins the lists, sorts them by number and
 * keeps one row for each number; Rows then turns every entry into a text row. Where two lists give
 * the same number, the one joined first wins, so the order of joining decides which text is shown.
 * MESSAGES and RESEARCHES are built at program start, so Demo_Add_Texts must not be called from
 * another file's static initialiser.
 */
#include "tools/demo/demo_texts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/demo/demo_chat_shop.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_diplomacy.h"
#include "tools/demo/demo_front_end_texts.h"
#include "tools/demo/demo_ingame_menus.h"
#include "tools/demo/demo_lobby_game_texts.h"
#include "tools/demo/demo_lobby_search.h"
#include "tools/demo/demo_lobby_window.h"
#include "tools/demo/demo_login_texts.h"
#include "tools/demo/demo_net_connect.h"
#include "tools/demo/demo_net_end.h"
#include "tools/demo/demo_net_room.h"
#include "tools/demo/demo_net_texts.h"
#include "tools/demo/demo_skirmish_texts.h"
#include "tools/formats/dbx_writer.h"
#include "tools/formats/def_row_writer.h"

namespace {

// Every message the game asks for by number while the demo plays, sorted by
// number; none is longer than the 34 bytes a row shows.
const std::vector<DemoText> MESSAGES = {
    {4002, "Start the mission"},
    {4021, "Back"},
    {4102, "Change the options"},
    {4403, "Load a saved game"},
    {4901, "Quit the game"},
    {4902, "Play the campaigns"},
    {4903, "Play a network game"},
    {4904, "Play on the Internet"},
    {4905, "Play against the computer"},
    {4906, "Watch the movies again"},
    {4907, "Watch the credits"},
    {4908, "Main menu"},
    {4920, "has been defeated"},
    {4921, "is out of play"},
    {4922, "Computer"},
    {4923, "Your alliance binding is broken"},
    {4924, "You are already bound"},
    {4925, "is already your ally"},
    {4926, "Alliances cannot be merged"},
    {4930, "joined your alliance"},
    {4931, "You joined the alliance of"},
    {4932, "."},
    {4951, "Hero information"},
    {5010, " (next)"},
    {5011, "Campaign completed"},
    {5013, "Missions"},
    {5020, "Campaign A"},
    {5021, "Campaign B"},
    {5022, "Campaign C"},
    {5023, "Campaign D"},
    {5024, "Campaign E"},
    {5025, "Campaign F"},
    {28003, "Too many units are moving"},
    {28004, "Your team is in a duel"},
    {28006, "The duel was disturbed"},
    {28007, "You won the duel"},
    {28008, "You lost the duel"},
    {28009, "Your challenge was accepted"},
    {28010, "The duel begins"},
    {28011, "Not enough population room"},
    {28012, "Too many towers"},
    {28013, "Too many large monsters"},
    {28014, "Not enough resources"},
    {28015, "Not enough mana"},
    {28016, "That hero is already yours"},
    {28030, "You cannot pay for that"},
    {28031, "Only a hero can use that"},
    {28033, "Music on"},
    {28034, "Music off"},
    {28035, "Sound effects on"},
    {28036, "Sound effects off"},
    {28037, "Game speed up"},
    {28038, "Game speed down"},
    {28044, "The player is busy with a duel"},
    {28045, "The duel was refused"},
    {28046, "A hero has fallen"},
    {28047, "No duel can start now"},
    {28048, "Your challenge waits"},
    {28055, "Invalid target"},
    {28056, "That place is not in sight"},
    {28057, "No room for it there"},
    {28058, "Too far from the centre"},
    {28059, "Too far from the fortress"},
    {28060, "Too far from a build centre"},
    {28061, "Nothing to cast on"},
    {28062, "The weapon is refused"},
    {28063, "Weapon items are for heroes"},
    {28064, "Items are for heroes"},
    {28065, "The shop wants more"},
    {28066, "Bought"},
    {28067, "Cannot place it there"},
    {28068, "The target is under a raised tile"},
    {28069, "No uses left"},
    {28071, "The unit is busy producing"},
    {28075, "Invalid target for the spell"},
    {28076, "No room for the gate there"},
    {28088, "The parts are not ready"},
    {28090, "Allies do not duel"},
    {28126, "Too far away"},
    {28127, "The village hires no hero"},
    {28131, "Cancel its production first"},
    {28133, "The passengers are locked in"},
    {28135, "Get ready: the battle begins"},
    {28138, "Reveals hidden units"},
    {28139, "Raises the population limit"},
    {28140, "Summons creatures"},
    {28141, "Shows the whole map"},
    {28142, "A hero"},
    {28143, "Carries units"},
    {28144, "Asoozel"},
    {28145, "Charges"},
    {28146, "Speed"},
    {28147, "Sight"},
    {28227, "%s is charged"},
    {28228, "Blade of storms"},
    {28229, "Hammer of ages"},
    {28230, "Hero blade"},
    {28231, "Bow of dawn"},
    {28232, "Staff of flame"},
    {28233, "Spear of thunder"},
    {28234, "Hero items:"},
    {28235, "No hero"},
};

// Goes through Rows just as the messages do but skips the sorting in All_Messages, so further
// entries are written in the order they stand here.
const std::vector<DemoText> RESEARCHES = {{DEMO_KI_TRADE, "Ki trade"}};

// Keeps the order of its input, one row for each entry, and an empty list gives no rows. The text
// must not be null, as it is made into a std::string.
std::vector<std::string> Rows(const std::vector<DemoText>& texts) {
    std::vector<std::string> rows;
    for (const DemoText& t : texts) {
        const std::string english = t.text;
        // All six text fields of a row get the same English words, so the demo reads the same
        // whichever of them is shown.
        rows.push_back(Text_Row(t.id, {english, english, english, english, english, english}));
    }
    return rows;
}

// The message table's search needs its rows sorted by number.
std::vector<DemoText> All_Messages() {
    // Works on a copy because MESSAGES is const. Coming first, its texts win over those of every
    // other list.
    std::vector<DemoText> all = MESSAGES;
    // The loop keeps pointers, so each function named here must return a reference to a vector
    // that outlives the call, as Demo_Skirmish_Texts does with its static one. The lists added one
    // by one below only need to be ranges of DemoText.
    for (const auto* more :
         {&Demo_Skirmish_Texts(), &Demo_Front_End_Texts(), &Demo_Diplomacy_Texts(),
          &Demo_Net_Texts(), &Demo_Ingame_Menu_Texts(), &Demo_Net_Room_Texts()})
        all.insert(all.end(), more->begin(), more->end());
    // A new list can be added anywhere before the sort; its place matters only for numbers that
    // another list has too.
    for (const DemoText& t : Demo_Chat_Shop_Texts()) all.push_back(t);
    for (const DemoText& t : Demo_Net_End_Texts()) all.push_back(t);
    for (const DemoText& t : Demo_Net_Connect_Texts()) all.push_back(t);
    for (const DemoText& t : Demo_Lobby_Window_Texts()) all.push_back(t);
    for (const DemoText& t : Demo_Lobby_Game_Texts()) all.push_back(t);
    for (const DemoText& t : Demo_Login_Texts()) all.push_back(t);
    for (const DemoText& t : Demo_Lobby_Search_Texts()) all.push_back(t);
    // The sort has to be stable and has to come before std::unique. Stable keeps entries with the
    // same number in the order they were joined, and std::unique drops only neighbours, keeping
    // the first. If MESSAGES and a later list both held 4021, the two would end up side by side
    // and the "Back" from MESSAGES would stay.
    std::stable_sort(all.begin(), all.end(),
                     [](const DemoText& a, const DemoText& b) { return a.id < b.id; });
    // Screens that share a message each list it; the table keeps one row.
    all.erase(std::unique(all.begin(), all.end(),
                          [](const DemoText& a, const DemoText& b) { return a.id == b.id; }),
              all.end());
    // The numbers now rise strictly, with no two alike.
    return all;
}

}  // namespace

// Adds both tables to the caller's writer, which stays the caller's to finish. A message missing
// from all the lists is simply absent from ErrorMsg, as nothing here checks for gaps.
void Demo_Add_Texts(DbxWriter& db) {
    db.rows_table("ErrorMsg", Rows(All_Messages())).rows_table("ResearchName", Rows(RESEARCHES));
}
