// The battle panel's art in the demo installation: the pack "BatPnl2" with
// the panel's two pictures, "icon2" with the panel's small pictures (shapes)
// and "icon" with the portraits and icons (image files), every picture the
// panel's image table names, all drawn in the demo palette; and the
// database's "ButList" rows of the buttons the demo's kinds show.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The panel's palette, in each of the three packs.
inline constexpr const char DEMO_PANEL_PALETTE[] = "PANEL";
constexpr int DEMO_PANEL_WIDTH = 800;  // an 800 x 600 screen's width
constexpr int DEMO_PANEL_LOWER_HEIGHT = 156;
constexpr int DEMO_PANEL_UPPER_HEIGHT = 124;
// Where the upper picture frames the button and the information areas.
constexpr int DEMO_PANEL_BUTTONS_X = 90, DEMO_PANEL_BUTTONS_Y = 37;
constexpr int DEMO_PANEL_BUTTONS_W = 165, DEMO_PANEL_BUTTONS_H = 100;
constexpr int DEMO_PANEL_INFO_X = 262, DEMO_PANEL_INFO_Y = 32;
constexpr int DEMO_PANEL_INFO_W = 294, DEMO_PANEL_INFO_H = 87;
constexpr int DEMO_PORTRAIT_WIDTH = 87, DEMO_PORTRAIT_HEIGHT = 81;
constexpr int DEMO_ICON_WIDTH = 32, DEMO_ICON_HEIGHT = 30;

struct DemoPanelPicture {
    const char* name;
    bool shape;  // a shape of "icon2", else an image file of "icon"
};
// Every picture of the image table, in table order.
const std::vector<DemoPanelPicture>& Demo_Panel_Pictures();

// A button row: its id, picture and texts in the default and the 949 column.
struct DemoPanelButton {
    int id;
    int image;
    const char* label;
    const char* help;
    const char* koreanLabel;
    const char* koreanHelp;
};
const std::vector<DemoPanelButton>& Demo_Panel_Buttons();

// The packs "BatPnl2.pak", "icon2.pak" and "icon.pak" (file name, bytes).
std::vector<std::pair<std::string, std::string>> Demo_Panel_Packs();
// The "ButList" rows of Demo_Panel_Buttons.
std::vector<std::string> Demo_Button_Rows();
