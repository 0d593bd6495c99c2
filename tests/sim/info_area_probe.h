// The battle panel's information area in a test battle: the area made as
// the panel makes it, the panel's pictures from the demo's packs, and its
// controls printed one a line and read back.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "control/panel/battle_panel.h"
#include "control/panel/panel_tables.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"

namespace info_probe {

constexpr int AREA_X = 262, AREA_Y = 32, AREA_W = 294, AREA_H = 87;

// The information area, placed where the panel places it.
inline Container* Open_Info_Area() {
    ControlDesc d;
    d.type = CT_CONTAINER;
    d.picType = PT_NONE;
    d.x = AREA_X;
    d.y = AREA_Y;
    d.width = AREA_W;
    d.height = AREA_H;
    auto* area = static_cast<Container*>(d.CreateControl(0));
    Panel_Controls.infoArea = area;
    return area;
}

// The panel's pictures from the installation's packs; the child ends with
// status 9 when they cannot be loaded.
inline void Load_Panel_Pictures() {
    if (!Panel_Load_Images()) std::_Exit(9);
}

// One line a control: "text x y w h |label|" or "pic id x y w h frame
// |balloon label|", the rectangle relative to the area.
inline void Print_Area(Container* area) {
    for (Control* c = area->FirstChild(); c; c = c->next) {
        const int x = c->Left() - area->Left(), y = c->Top() - area->Top();
        const int w = c->Right() - c->Left() + 1, h = c->Bottom() - c->Top() + 1;
        if (c->PictureType() == PT_TEXT)
            std::printf("text %d %d %d %d |%s|\n", x, y, w, h,
                        static_cast<TextPicture*>(c->picture)->text);
        else
            std::printf("pic %d %d %d %d %d %d |%s|\n", c->id, x, y, w, h, c->frame, c->label);
    }
    std::printf("end\n");
}

// A value the test reads beside the next area: "note key value".
inline void Print_Note(const char* key, int value) {
    std::printf("note %s %d\n", key, value);
}

struct Item {
    bool text = false;
    bool note = false;
    int id = 0, x = 0, y = 0, w = 0, h = 0, frame = 0;
    std::string label;
};

// The controls of each printed area, in order.
inline std::vector<std::vector<Item>> Read_Areas(const std::string& out) {
    std::vector<std::vector<Item>> areas(1);
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string kind;
        l >> kind;
        Item it;
        if (kind == "end") {
            areas.emplace_back();
            continue;
        }
        if (kind == "text") {
            it.text = true;
            l >> it.x >> it.y >> it.w >> it.h;
            const auto open = line.find('|'), close = line.rfind('|');
            it.label = line.substr(open + 1, close - open - 1);
        } else if (kind == "note") {
            it.note = true;
            l >> it.label >> it.id;
        } else if (kind == "pic") {
            l >> it.id >> it.x >> it.y >> it.w >> it.h >> it.frame;
            const auto open = line.find('|'), close = line.rfind('|');
            it.label = line.substr(open + 1, close - open - 1);
        } else {
            continue;
        }
        areas.back().push_back(it);
    }
    areas.pop_back();
    return areas;
}

// The control whose rectangle starts at (x, y); null when none.
inline const Item* At(const std::vector<Item>& area, int x, int y) {
    for (const Item& it : area)
        if (!it.note && it.x == x && it.y == y) return &it;
    return nullptr;
}

// The value of the area's note; -1 when there is none.
inline int Note(const std::vector<Item>& area, const std::string& key) {
    for (const Item& it : area)
        if (it.note && it.label == key) return it.id;
    return -1;
}

// The text whose rectangle's row is y and whose right edge is the value
// column's (x = 188 - width): the right-aligned values.
inline const Item* Text_In_Row(const std::vector<Item>& area, int y, int minX, int maxX) {
    for (const Item& it : area)
        if (it.text && !it.note && it.y == y && it.x >= minX && it.x <= maxX) return &it;
    return nullptr;
}

}  // namespace info_probe
