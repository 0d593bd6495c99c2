/*
 * Holds the game room's pictures and texts as two constant tables, each built at its function's
 * first call and then shared by reference.
 */
#include "tools/demo/demo_net_room.h"

const std::vector<DemoMenuShape>& Demo_Net_Room_Shapes() {
    static const std::vector<DemoMenuShape> shapes = {
        {"mjirgt", 11, 96, 1, ""},   {"mjglex", 15, 18, 2, "X"}, {"mjiscrc", 11, 12, 1, ""},
        {"mjisup", 16, 11, 2, ""},   {"mjisdn", 16, 11, 2, ""},  {"mjmgo", 172, 112, 2, "GO"},
        {"mjsiball", 11, 11, 1, ""}, {"mjhero", 27, 12, 1, "H"},
    };
    return shapes;
}

const std::vector<DemoText>& Demo_Net_Room_Texts() {
    // The rows are written in rising order and not sorted later. Text 28238 takes two strings, so
    // whoever formats it must pass both, in the order the sentence reads them.
    static const std::vector<DemoText> texts = {
        {4012, "Start the game"},
        {4240, "Room chat"},
        {4241, "Lobby chat"},
        {4246, "Team defeat"},
        {28124, "Could not join the game"},
        {28149, "Colour"},
        {28150, "Ping"},
        {28206, "The host refused to let you join."},
        {28210, "Chat is muted"},
        {28211, "for five minutes"},
        {28212, "Do not flood the chat"},
        {28221, "The host refused this version"},
        {28238, "%s cannot play %s"},
        {28239, "No free start for your side"},
    };
    return texts;
}
