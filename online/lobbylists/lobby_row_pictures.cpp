#include <string>

#include "engine/files/file_layer.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"

namespace {

struct RowArt {
    const char* shape;
    i32 width;
    i32 height;
};
// Our shapes of the row pictures, by kind; a text kind has no shape.
const RowArt ROW_ART[] = {
    {nullptr, 0, 0},   {nullptr, 37, 12},  // not measured: text
    {"mjlrtt", 20, 9},                     // round trip, frames 1..4
    {"mjlgrd", 20, 9},                     // grade, frames 0..5
    {"mjlcpm", 16, 9},                     // code-page and special markers
    {"mjlgst", 20, 9},                     // a started game
    {nullptr, 27, 12},                     // players of a game: text
};
constexpr i32 ROW_ART_KINDS = static_cast<i32>(sizeof ROW_ART / sizeof ROW_ART[0]);

// The code pages with a marker, in the order of the marker's frames; the
// two special markers follow them.
constexpr i32 MARKED_CODE_PAGES[] = {437, 866, 874, 932, 936, 949, 950};
constexpr i32 MARKED_COUNT = static_cast<i32>(sizeof MARKED_CODE_PAGES / sizeof(i32));
const LobbyMarker MARKERS[MARKED_COUNT + 2] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}};

// Round trips up to these bounds show frames 1, 2 and 3; no answer shows 4.
constexpr u16 ROUND_TRIP_FAST_MS = 199;
constexpr u16 ROUND_TRIP_GOOD_MS = 399;

bool Art_Installed(const char* shape) {
    const std::string file = std::string(shape) + ".SHP";
    return File_Exist(file.c_str(), "SHP") != 0;
}

// Where the next picture of the row goes: left of the pictures it has.
i32 Row_Picture_Right(Control* list, const Control* row) {
    i32 right = row->Right();
    for (Control* p : Lobby_Row_Pictures(list, row)) right = p->Left() - 1;
    return right;
}

Control* Add_Picture(Control* list, Control* row, i32 kind, const ControlDesc& base) {
    if (list == nullptr || row == nullptr || kind <= 0 || kind >= ROW_ART_KINDS) return nullptr;
    const RowArt& art = ROW_ART[kind];
    ControlDesc d = base;
    d.width = art.width;
    d.height = art.height;
    d.x = Row_Picture_Right(list, row) - art.width + 1 - list->Left();
    d.y = row->Top() - list->Top() + ((row->Bottom() - row->Top() + 1) - art.height) / 2;
    Control* picture = d.CreateControl(0);
    if (!list->AddChild(picture, 0)) {
        delete picture;
        return nullptr;
    }
    picture->ownedByParent = 1;
    picture->link = row;
    picture->value = kind;
    // The row's text gives way to the picture.
    row->Resize(-art.width, 0);
    return picture;
}

}  // namespace

i32 Round_Trip_Frame(u16 milliseconds) {
    if (milliseconds <= ROUND_TRIP_FAST_MS) return 1;
    if (milliseconds <= ROUND_TRIP_GOOD_MS) return 2;
    if (milliseconds < LOBBY_NO_ANSWER_MS) return 3;
    return 4;
}

i32 Grade_Frame(u16 grade) {
    if (grade < GRADE_ENABLED_FROM) return 5;
    if (grade < 300) return 4;
    if (grade < 500) return 3;
    if (grade < 700) return 2;
    if (grade < 900) return 1;
    return 0;
}

const LobbyMarker* Get_Codepage_Font(i32 codePage) {
    for (i32 i = 0; i < MARKED_COUNT; ++i)
        if (MARKED_CODE_PAGES[i] == codePage) return &MARKERS[i];
    return nullptr;
}

const LobbyMarker* Lobby_Special_Marker(i32 second) {
    return &MARKERS[MARKED_COUNT + (second ? 1 : 0)];
}

std::vector<Control*> Lobby_Row_Pictures(Control* list, const Control* row) {
    std::vector<Control*> pictures;
    if (list == nullptr) return pictures;
    for (Control* c = list->FirstChild(); c; c = c->next)
        if (c->link == row && c != row && c->type == CT_CONTROL) pictures.push_back(c);
    return pictures;
}

// A shape of our art when it is installed, else a plain rectangle that
// keeps the frame; the frame is what the row tells.
Control* Lobby_Add_Row_Picture(Control* list, Control* row, i32 kind, i32 frame, i32 disabled) {
    if (kind <= 0 || kind >= ROW_ART_KINDS || ROW_ART[kind].shape == nullptr) return nullptr;
    const char* shape = ROW_ART[kind].shape;
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_COLOR, 0, 0, 0, 0);
    if (Art_Installed(shape)) {
        d.picType = PT_SHAPE;
        d.fNameToLoad = shape;
        d.param = -1;
    } else {
        d.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
    }
    Control* picture = Add_Picture(list, row, kind, d);
    if (picture == nullptr) return nullptr;
    picture->frame = frame;
    if (disabled) picture->SetState(STATE_DISABLED, CODE_DISABLED);
    return picture;
}

Control* Lobby_Add_Row_Text(Control* list, Control* row, i32 kind, const char* text) {
    const i32 font = MenuFont;
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_TEXT, 0, 0, 0, 0);
    d.loaded = &font;
    d.colours = Lobby_Colours(LOBBY_COLOURS_NORMAL);
    d.vAlign = 2;
    d.label = text;
    return Add_Picture(list, row, kind, d);
}

Control* Lobby_Add_Row_Marker(Control* list, Control* row, const LobbyMarker* marker) {
    if (marker == nullptr) return nullptr;
    return Lobby_Add_Row_Picture(list, row, ROW_PICTURE_MARKER, marker->frame, 0);
}
