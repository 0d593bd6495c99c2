#include "tools/demo/demo_dialog_art.h"

#include "tools/demo/demo_panel_art.h"
#include "tools/demo/demo_panel_draw.h"

const std::vector<DemoMenuShape>& Demo_Dialog_Shapes() {
    // The frame and the strip are stretched to each panel's size.
    static const std::vector<DemoMenuShape> shapes = {
        {"MWoodFr", 370, 320, 1, ""},
        {"MWinOut", 257, 36, 1, ""},
        {"MSGoFwd", 60, 26, 2, "OK"},
        {"MVscrlBr", 14, 126, 1, ""},
        {"MScrlBtn", 14, 12, 2, ""},
        {"MVScrlUp", 14, 14, 2, "U"},
        {"MVScrlDn", 14, 14, 2, "D"},
        // The load and save screens over a battle go back with it.
        {"MSGoBwd", 60, 26, 2, "BACK"},
    };
    return shapes;
}

std::vector<std::pair<std::string, std::string>> Demo_Dialog_Files() {
    auto files = Demo_Menu_Shape_Files(Demo_Dialog_Shapes(), "DLG");
    files.push_back({std::string(DEMO_PANEL_PALETTE) + ".CLM", Panel_Palette()});
    return files;
}
