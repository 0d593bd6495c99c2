/*
 * Holds the in-battle menus' shape list and message table, and turns the list into files through
 * the shared menu-shape builder. Both tables are built on the first call and handed out by
 * reference afterwards, so callers share one copy that lives until the program ends.
 */
#include "tools/demo/demo_ingame_menus.h"

const std::vector<DemoMenuShape>& Demo_Ingame_Menu_Shapes() {
    static const std::vector<DemoMenuShape> shapes = {
        {"MSPause", 30, 26, 2, "II"},
        {"MSOptn", 30, 26, 2, "O"},
        {"MSExGm", 30, 26, 2, "X"},
        {"MSLoad", 30, 26, 2, "L"},
        {"MSSave", 30, 26, 2, "S"},
        {"MSBrif", 30, 26, 2, "B"},
        {"MSOptnD", 60, 26, 2, "MORE"},
        // The options' slider track, stretched to its row.
        {"MHScrlBr", 170, 14, 1, ""},
        // The light effects check box: its box, and the mark, clear and set.
        {"MChkBox", 20, 20, 1, ""},
        {"MChkMark", 20, 20, 2, "v"},
    };
    return shapes;
}

// Works from the same list that Demo_Ingame_Menu_Shapes returns, so a shape added there gets its
// files without a change here.
std::vector<std::pair<std::string, std::string>> Demo_Ingame_Menu_Files() {
    return Demo_Menu_Shape_Files(Demo_Ingame_Menu_Shapes(), "IGM");
}

// Rows must stay in ascending number order, as the header promises. Several numbers repeat a
// wording, such as 4101 and 4103, and each keeps its own row.
const std::vector<DemoText>& Demo_Ingame_Menu_Texts() {
    static const std::vector<DemoText> texts = {
        {4003, "Apply"},
        {4101, "Options"},
        {4103, "Options"},
        {4104, "More options"},
        {4105, "More options"},
        {4132, "Light effects"},
        {4136, "Network delay"},
        {4150, "Scroll speed"},
        {4151, "Music volume"},
        {4160, "Quiet"},
        {4161, "Loud"},
        {4162, "Short"},
        {4163, "Long"},
        {4164, "Slow"},
        {4165, "Fast"},
        {4402, "Load a game"},
        {4409, "Save the game"},
        {4800, "Game menu"},
        {4852, "Leave the network game"},
        {4855, "Pause"},
        {4857, "Resume"},
        {4858, "Back to the battle"},
        {4859, "Leave the game"},
        {4861, "Briefing"},
        {4862, "Briefing"},
        {4881, "Leave the game"},
    };
    return texts;
}
