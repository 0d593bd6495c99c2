/*
 * Holds the lobby window's three create buttons and its message table, each built on the first
 * call and then shared by reference.
 */
#include "tools/demo/demo_lobby_window.h"

// The three buttons share one size, 120 by 17, so a longer label has to fit the same width.
const std::vector<DemoMenuShape>& Demo_Lobby_Window_Shapes() {
    static const std::vector<DemoMenuShape> shapes = {
        {"mjsgam", 120, 17, 2, "NEW GAME"},
        {"mjschat", 120, 17, 2, "NEW CHANNEL"},
        {"mjsgld", 120, 17, 2, "NEW GUILD"},
    };
    return shapes;
}

// Keep the rows in ascending number order. Two texts have parts that are easy to lose in an edit:
// 28094 ends in a space, and 28236 holds a %d placeholder for a number. Equal wordings under
// different numbers, such as 28193 and 28200, are separate messages.
const std::vector<DemoText>& Demo_Lobby_Window_Texts() {
    static const std::vector<DemoText> texts = {
        {4302, "Guild name"},
        {4322, "Wins"},
        {4323, "Losses"},
        {4324, "Draws"},
        {4335, "Points"},
        {4336, "Games"},
        {4350, "Rank"},
        {4500, "Channel name"},
        {28094, "Channel: "},
        {28096, "No user to search"},
        {28097, "No game to search"},
        {28098, "No guild to search"},
        {28099, "No channel to search"},
        {28115, "You cannot whisper to yourself."},
        {28180, "Ranking"},
        {28181, "Chat"},
        {28189, "Ranking"},
        {28190, "Whisper"},
        {28191, "Open"},
        {28192, "Find user"},
        {28193, "Leave"},
        {28194, "Games"},
        {28195, "Guilds"},
        {28196, "Channels"},
        {28197, "Find"},
        {28198, "Users in this channel"},
        {28199, "Information"},
        {28200, "Leave"},
        {28201, "Info"},
        {28202, "Master"},
        {28203, "Create game"},
        {28204, "Create guild"},
        {28205, "Create channel"},
        {28208, "The connection to the lobby was lost."},
        {28236, "Guild refused (%d)"},
        {28237, "Choose another guild name."},
    };
    return texts;
}
