/*
 * Keeps one static tree of control descriptors for the 800 x 600 front-end board and lets screens
 * adjust it before they build from its root. Make_Frame sets positions, shapes and callbacks at
 * program start; Reset_Panel_Layout adds the texts and links the parts together. The reset must
 * come first for each screen, because it empties the menu bar and restores the side frame, undoing
 * earlier calls of Set_Menu_Bar_Row and Set_Side_Frame. The tree is shared, so a change made for
 * one screen stays until the next reset.
 */
#include "screens/frame/front_frame.h"

#include "control/text/text_tables.h"
#include "ui/panel/menu_board.h"

namespace {

// Text ids of the frame's labels and help lines.
constexpr i32 TEXT_FRAME_TITLE = 4908;
constexpr i32 TEXT_HELP_QUIT = 4901;
constexpr i32 TEXT_HELP_CREDITS = 4907;
constexpr i32 TEXT_HELP_HERO_PAGE = 4951;
constexpr i32 TEXT_HELP_MOVIES = 4906;
constexpr i32 TEXT_HELP_CAMPAIGN = 4902;
constexpr i32 TEXT_HELP_NETWORK = 4903;
constexpr i32 TEXT_HELP_INTERNET = 4904;
constexpr i32 TEXT_HELP_SKIRMISH = 4905;
constexpr i32 TEXT_HELP_LOAD = 4403;
constexpr i32 TEXT_HELP_OPTIONS = 4102;

constexpr i32 SIDE_X = 414, SIDE_Y = 150, SIDE_W = 386, SIDE_H = 450;
// Width -1 and height 0 make a shape picture take its shape's size.
constexpr i32 SIZE_FROM_SHAPE_W = -1;
constexpr i32 BUTTON_PARAM = -1;

// A state map gives the frame of the shape for each control state: NO_STATES keeps frame 0
// throughout, EXIT_STATES shows frame 1 in state 1, and MENU_STATES shows it in states 1 and 3.
const u8 NO_STATES[STATE_MAP_SIZE] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
const u8 EXIT_STATES[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
const u8 MENU_STATES[STATE_MAP_SIZE] = {0, 1, 0, 1, 0, 0, 0, 0, 0};

const char MENU_BAR_LABEL[] = "MENU BAR";

// Only the address of the colours is kept, so a block can be declared at program start, before
// Init_Menu_Resources fills them.
ControlDesc Block(i32 x, i32 y, i32 w, i32 h, const u32* colours) {
    ControlDesc d;
    d.picType = PT_COLOR;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.colours = colours;
    return d;
}

ControlDesc Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h, const u8* states,
                   ControlCallback callback = Default_Button_Callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, w, h);
    d.stateMap = states;
    d.callback = callback;
    return d;
}

ControlDesc Menu_Button(u16 id, const char* shape, i32 x, i32 y, i32 w, i32 h,
                        ControlCallback callback = Default_Button_Callback) {
    ControlDesc d = Button(id, shape, x, y, w, h, MENU_STATES, callback);
    d.param = BUTTON_PARAM;
    return d;
}

// A box starts without children; Reset_Panel_Layout, Set_Menu_Bar_Row and Set_Side_Frame supply
// them.
ControlDesc Box(u16 id, u8 pic, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d;
    d.id = id;
    d.type = CT_CONTAINER;
    d.picType = pic;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.label = MENU_BAR_LABEL;
    return d;
}

// The child arrays and the descriptors that point to them live in one object. Those pointers are
// left unset in Make_Frame, since they could refer to its local copy, and are filled in on Frame
// itself.
struct FrameDecl {
    ControlDesc menuBarRow[5];
    ControlDesc mainColumn[7];
    ControlDesc sideImage;
    ControlDesc children[9];
    ControlDesc root;
};

// Index of each child of the root.
enum : i32 { CHILD_MENU_BAR = 4, CHILD_MAIN_COLUMN = 7, CHILD_SIDE_FRAME = 8 };

FrameDecl Make_Frame() {
    FrameDecl f;
    f.menuBarRow[0] = Block(0, 0, 800, 1, Menu_Light_Grey);
    // Each button starts where the one before ends: 0 + 73 = 73, 73 + 57 = 130, 130 + 58 = 188. A
    // changed width moves all that follow.
    f.menuBarRow[1] = Menu_Button(CMD_QUIT, "mjtmnwi", 0, 0, 73, 23);
    f.menuBarRow[2] = Menu_Button(CMD_CREDITS, "mjtmnpe", 73, 0, 57, 23);
    f.menuBarRow[3] = Menu_Button(CMD_HERO_PAGE, "mjtmnhe", 130, 0, 58, 23, MenuBar_Link_Callback);
    f.menuBarRow[4] = Menu_Button(CMD_EARNED_MOVIES, "mjtmnmo", 188, 0, SIZE_FROM_SHAPE_W, 0);

    f.mainColumn[0] = Shape_Desc(0, CT_CONTROL, "mjmain", 14, 11, 72, 14);
    const struct {
        i32 id;
        const char* shape;
    } column[] = {{CMD_CAMPAIGN, "mjscen"}, {CMD_NETWORK, "mjmulti"},  {CMD_INTERNET, "mjinter"},
                  {CMD_SKIRMISH, "mjsing"}, {CMD_LOAD_GAME, "mjload"}, {CMD_OPTIONS, "mjopt"}};
    // Buttons of 58 pixels at a step of 65 leave gaps of 7. The last starts at 28 + 65 * 5 = 353
    // and ends at 411, inside the column's 476.
    for (i32 i = 0; i < 6; ++i)
        f.mainColumn[i + 1] =
            Menu_Button(static_cast<u16>(column[i].id), column[i].shape, 14, 28 + 65 * i, 303, 58);

    f.sideImage = Shape_Desc(ID_SIDE_IMAGE, CT_CONTROL, "mjtesk", 0, 23, 366, 401);

    // The three full-width blocks stack without a gap: 22 + 102 = 124, and 124 + 476 = 600, the
    // height of the root.
    f.children[0] = Block(0, 0, 800, 22, Menu_Light_Grey);
    f.children[1] =
        Button(ID_FRAME_LOGO, "mjhvx", 702, 0, 51, 22, NO_STATES, MenuBar_Link_Callback);
    f.children[2] = Button(ID_FRAME_EXIT, "mjexit", 753, 0, 47, 22, EXIT_STATES);
    f.children[3] = Block(0, 22, 800, 102, Menu_Grey);
    f.children[CHILD_MENU_BAR] = Box(ID_MENU_BAR, PT_COLOR, 0, 22, 800, 102);
    f.children[CHILD_MENU_BAR].colours = Menu_Grey;
    f.children[5] = Shape_Desc(0, CT_CONTROL, "mjtopimg", 0, 45, SIZE_FROM_SHAPE_W, 79);
    f.children[6] = Block(0, 124, 800, 476, Menu_White);
    f.children[CHILD_MAIN_COLUMN] = Box(ID_MAIN_COLUMN, PT_NONE, 0, 124, 434, 476);
    f.children[CHILD_SIDE_FRAME] = Box(ID_SIDE_FRAME, PT_NONE, SIDE_X, SIDE_Y, SIDE_W, SIDE_H);

    f.root.type = CT_CONTAINER;
    f.root.width = 800;
    f.root.height = 600;
    f.root.param = 1;
    return f;
}

FrameDecl Frame = Make_Frame();

// Help texts come from the message table, which is loaded after start-up.
void Set_Texts() {
    // Labels start at index 1 because entry 0 is a plain colour line.
    ControlDesc* bar = Frame.menuBarRow;
    bar[1].label = GetErrorMsg(TEXT_HELP_QUIT);
    bar[2].label = GetErrorMsg(TEXT_HELP_CREDITS);
    bar[3].label = GetErrorMsg(TEXT_HELP_HERO_PAGE);
    bar[4].label = GetErrorMsg(TEXT_HELP_MOVIES);
    const i32 column[] = {TEXT_HELP_CAMPAIGN, TEXT_HELP_NETWORK, TEXT_HELP_INTERNET,
                          TEXT_HELP_SKIRMISH, TEXT_HELP_LOAD,    TEXT_HELP_OPTIONS};
    // The text ids must keep the order of the column table in Make_Frame, or a button would show
    // another command's help. Entry 0 is the heading and is skipped.
    for (i32 i = 0; i < 6; ++i) Frame.mainColumn[i + 1].label = GetErrorMsg(column[i]);
    Frame.root.label = GetErrorMsg(TEXT_FRAME_TITLE);
}

}  // namespace

// The address stays the same for the whole program, and what it shows follows each later change to
// the frame.
const ControlDesc* Front_Frame_Root() {
    return &Frame.root;
}

const ControlDesc* Side_Frame_Desc() {
    return &Frame.children[CHILD_SIDE_FRAME];
}

const ControlDesc* Menu_Bar_Desc() {
    return &Frame.children[CHILD_MENU_BAR];
}

i32 Reset_Panel_Layout() {
    Set_Texts();
    // The bar stays empty after a reset, so a screen that wants its buttons has to call
    // Set_Menu_Bar_Row afterwards.
    Frame.children[CHILD_MENU_BAR].children = nullptr;
    Frame.children[CHILD_MENU_BAR].childCount = 0;
    Frame.children[CHILD_MAIN_COLUMN].children = Frame.mainColumn;
    // This count and the 9 for the root repeat the array sizes in FrameDecl and must change with
    // them.
    Frame.children[CHILD_MAIN_COLUMN].childCount = 7;
    Set_Side_Frame(SIDE_X, SIDE_Y, SIDE_W, SIDE_H, &Frame.sideImage, 1);
    Frame.root.children = Frame.children;
    Frame.root.childCount = 9;
    return 1;
}

void Set_Menu_Bar_Row() {
    Frame.children[CHILD_MENU_BAR].children = Frame.menuBarRow;
    Frame.children[CHILD_MENU_BAR].childCount = 5;
}

// Replaces rectangle and children together, so nothing of the previous screen's side frame
// remains.
void Set_Side_Frame(i32 x, i32 y, i32 width, i32 height, const ControlDesc* children, i32 count) {
    ControlDesc& side = Frame.children[CHILD_SIDE_FRAME];
    side.x = x;
    side.y = y;
    side.width = width;
    side.height = height;
    side.children = children;
    side.childCount = count;
}
