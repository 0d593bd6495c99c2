/*
 * Keeps the diplomacy panels' two fixed tables, art and texts, and turns the art table into named
 * files. Each table is a static inside its function, built on the first call and handed out by
 * reference from then on.
 */
#include "tools/demo/demo_diplomacy.h"

const std::vector<DemoMenuShape>& Demo_Diplomacy_Shapes() {
    static const std::vector<DemoMenuShape> shapes = {
        {"MSSend", 34, 26, 2, "CHAT"}, {"MSWzgm", 34, 26, 2, "DUEL"}, {"MSDeal", 34, 26, 2, "GIVE"},
        {"MSTrib", 34, 26, 2, "JOIN"}, {"MSAlly", 34, 26, 2, "ALLY"}, {"MBACK05", 14, 14, 2, ""},
        {"MTITLCH", 16, 16, 1, ""},
    };
    return shapes;
}

std::vector<std::pair<std::string, std::string>> Demo_Diplomacy_Files() {
    // Made from the table above, so a shape added there gets its file without a change here.
    return Demo_Menu_Shape_Files(Demo_Diplomacy_Shapes(), "DIP");
}

const std::vector<DemoText>& Demo_Diplomacy_Texts() {
    // Keep the rows in rising order of number, as the header promises. Equal words under two
    // numbers, such as 4830 and 4831, are separate entries.
    static const std::vector<DemoText> texts = {
        {4801, "Diplomacy"},
        {4811, "Accept the duel"},
        {4812, "Duel challenge"},
        {4813, "Refuse the duel"},
        {4815, "Send the challenge"},
        {4816, "Challenge a hero"},
        {4817, "Hero duel"},
        {4818, "%s challenges you with %s"},
        {4830, "Alliances"},
        {4831, "Alliances"},
        {4834, "Send resources"},
        {4835, "Send resources"},
        {4840, "Chat recipients"},
        {4841, "Chat recipients"},
        {4842, "All players"},
        {4843, "Allies"},
        {4844, "Selected players"},
        {4850, "Join an alliance"},
        {4851, "Join whose alliance?"},
        {4914, "gave you"},
        {4915, "Ki"},
        {4916, "Ore"},
        {4917, "received from you"},
        {28001, "You have no hero to send."},
        {28002, "Your hero is in a duel."},
        {28089, "No duels in HERO WARS."},
        {28134, "The map sets the alliances."},
    };
    return texts;
}
