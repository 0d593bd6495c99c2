// The front end's art in the demo installation: the pack "menu" with the
// shared frame's shapes (logo, exit, banner, menu-bar and main-menu buttons,
// the side picture), the 52 shapes of the menu image cache, the shapes of the
// campaign, skirmish, load, save and options screens, each a small labelled
// picture in the demo palette, and the images of the set-up room's check
// box, the score screen's gauge, the options screen's choice and the wait
// box.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct DemoMenuShape {
    const char* name;
    int width;
    int height;
    int frames;  // buttons have a normal and a lit frame
    const char* label;
};
// Every shape the pack holds, frame shapes first.
const std::vector<DemoMenuShape>& Demo_Menu_Shapes();
// The image (an image file, not a shape) of the set-up room's check boxes:
// two frames, clear and checked.
inline constexpr const char DEMO_CHECK_BOX[] = "mjirdy";
// The score screen's gauge image behind the bars.
inline constexpr const char DEMO_SCORE_GAUGE[] = "mjmidb";
// The options screen's round choice: two frames, clear and chosen.
inline constexpr const char DEMO_CHOICE[] = "mjichb";
// The wait box's image (the retry prompts show the shape of that name).
inline constexpr const char DEMO_WAIT_BOX[] = "mjepop";

// Each shape's file (name.SHP) and its sprite set, the sets named setPrefix
// followed by the shape's position; buttons are drawn lit in frame 1.
std::vector<std::pair<std::string, std::string>> Demo_Menu_Shape_Files(
    const std::vector<DemoMenuShape>& shapes, const std::string& setPrefix);

// ("menu.pak", bytes).
std::pair<std::string, std::string> Demo_Menu_Pack();
