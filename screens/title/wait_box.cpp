/*
 * Shows the wait box by building a short-lived control tree, letting the menu code draw it on both
 * pages, and then writing the caption over the bar's rectangle. The tree is gone again before the
 * caption is drawn; only the static caption and Progress_Bar last beyond the call.
 */
#include <cstring>

#include "core/shell/game_fonts.h"
#include "core/shell/game_state.h"
#include "engine/display/display_state.h"
#include "engine/sprites/hmx.h"
#include "engine/text/text.h"
#include "screens/title/title_draw.h"
#include "screens/title/title_screen.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_screen.h"
#include "ui/pictures/picture.h"
#include "ui/ui_hooks.h"

namespace {

constexpr u16 ID_WAIT_PANEL = 1396;
// Lies above the low 16 bits, so it can share a number with the panel's width: 332 | 196608 =
// 196940.
constexpr i32 WAIT_SPLIT_CORNERS = 3 << 16;
constexpr i32 WAIT_BAR_X = 309, WAIT_BAR_Y = 306, WAIT_BAR_WIDTH = 210, WAIT_BAR_HEIGHT = 28;

char Wait_Caption[WAIT_CAPTION_MAX + 1];

// The descriptors point at one another and at the colours, so the struct must stay where it is
// while the tree is built.
struct WaitBoxDecl {
    ControlDesc screen;
    ControlDesc panel;
    ControlDesc text;
    u32 black[COLOR_COUNT];
};

// The box's tree: a transparent full-screen board holding the popup image
// with an empty line of text.
Control* Build_Wait_Box(WaitBoxDecl& d, HMXSprite* const* popup) {
    for (u32& c : d.black) c = Title_Color(0, 0, 0);
    d.text = Plain_Desc(0, CT_CONTROL, PT_TEXT, 79, -4, 200, 17);
    d.text.label = " ";
    d.text.colours = d.black;
    d.text.loaded = &SystemFont;
    d.panel =
        Plain_Desc(ID_WAIT_PANEL, CT_CONTAINER, PT_IMAGE, 234, 246, 332 | WAIT_SPLIT_CORNERS, 108);
    d.panel.loaded = popup;
    d.panel.childCount = 1;
    d.panel.children = &d.text;
    d.screen = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, Screen_Width, Screen_Height);
    d.screen.childCount = 1;
    d.screen.children = &d.panel;
    return d.screen.CreateControl(0);
}

// Shows the tree on both pages as if it were the open board, then puts the
// open board back.
void Show_Wait_Tree(Control* tree) {
    // Held from the swap to the restore, so the blink thread, which draws only under this lock,
    // cannot draw in between.
    EnterCriticalSection(&Screen_Lock);
    Panel* saved = _mainPanel;
    _mainPanel = tree;
    for (i32 page = 0; page < 2; ++page) {
        tree->Invalidate();
        Update_Menu_Screen();
    }
    // Put back before the delete, so that _mainPanel is never left pointing at a freed tree.
    _mainPanel = saved;
    delete tree;
    if (Ui_Hooks.hideGameMouse) Ui_Hooks.hideGameMouse();
    LeaveCriticalSection(&Screen_Lock);
}

void Draw_Caption() {
    const i32 width = Get_Text_Width(MenuFont, Wait_Caption);
    // A caption 100 wide starts at 309 + (210 - 100) / 2 = 364; one wider than the bar starts left
    // of it.
    Draw_Title_Text(MenuFont, Wait_Caption, Progress_Bar.x + (WAIT_BAR_WIDTH - width) / 2,
                    Progress_Bar.y, Title_Color(178, 134, 63));
}

}  // namespace

i32 Draw_Wait_Box(const char* caption) {
    // With 31 characters or more strncpy writes no ending zero; the next line supplies it.
    std::strncpy(Wait_Caption, caption ? caption : WAIT_DEFAULT_CAPTION, WAIT_CAPTION_MAX);
    Wait_Caption[WAIT_CAPTION_MAX] = 0;
    // The image is looked for first: a missing one fails the box, not the
    // program.
    HMXSprite* popup = LoadPictureFile(0, "mjepop");
    if (popup == nullptr) return 0;
    WaitBoxDecl decl;
    Control* tree = Build_Wait_Box(decl, &popup);
    if (tree) Show_Wait_Tree(tree);
    // The tree that used the popup has been deleted by now, or was never made, so the image is
    // freed on both paths.
    HMX_Free(popup);
    delete popup;
    if (tree == nullptr) return 0;
    if (!Progress_Set(WAIT_BAR_X, WAIT_BAR_Y, WAIT_BAR_WIDTH, WAIT_BAR_HEIGHT)) return 0;
    Draw_Caption();
    Present_Title_Page();
    Progress_Bar.enabled = 1;
    return 1;
}
