/*
 * Holds the art list and message table for the lobby's search, ranking and guild screens, each
 * built on the first call and then shared by reference.
 */
#include "tools/demo/demo_lobby_search.h"

// The range frame has an empty label, unlike the two page buttons.
const std::vector<DemoMenuShape>& Demo_Lobby_Search_Shapes() {
    static const std::vector<DemoMenuShape> shapes = {
        {"mjiup", 20, 11, 2, "U"},
        {"mjidn", 20, 14, 2, "D"},
        {"mjirklm", 115, 21, 1, ""},
    };
    return shapes;
}

// Keep the rows in ascending number order. Some numbers, such as 4322 and 28096 to 28099, also
// stand in Demo_Lobby_Window_Texts with the same words, and 28084 in Demo_Login_Texts; change a
// shared wording in both places.
const std::vector<DemoText>& Demo_Lobby_Search_Texts() {
    static const std::vector<DemoText> texts = {
        {4308, "Guild"},
        {4320, "Name"},
        {4322, "Wins"},
        {4329, "Win rate"},
        {4334, "Players"},
        {4335, "Points"},
        {4336, "Games"},
        {4350, "Rank"},
        {4352, "RANKING"},
        {4353, "Ranks"},
        {4354, "Order by"},
        {4360, "My position"},
        {4361, "To the top"},
        {4511, "Name"},
        {4621, "Password again"},
        {4910, "Password"},
        {4911, "New password"},
        {28084, "Wrong password"},
        {28096, "No user to search"},
        {28097, "No game to search"},
        {28098, "No guild to search"},
        {28099, "No channel to search"},
        {28100, "No such user"},
        {28101, "No such game"},
        {28102, "No such channel"},
        {28103, "No such guild"},
        {28114, "Draws"},
        {28209, "Losses"},
    };
    return texts;
}
