/*
 * Paints the title picture, its notice and an empty progress bar on the scratch page, presents
 * that page, then does the same again for the second page. The images are loaded once and live as
 * long as the call. Progress_Set has to come before the bar is drawn, because the drawing reads
 * the rectangle back from Progress_Bar.
 */
#include "screens/title/title_screen.h"

#include "core/shell/game_fonts.h"
#include "engine/display/display_state.h"
#include "engine/display/primitives.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/text/text.h"
#include "screens/title/title_draw.h"
#include "ui/pictures/picture.h"

namespace {

struct TitleImage {
    const char* name;
    i32 x, y;
};
// The picture, then the maker's logo and the exit image of the front-end
// frame's top strip (they do nothing here).
constexpr TitleImage TITLE_IMAGES[] = {{"mjlottl2", 0, 148}, {"mjhvx", 702, 0}, {"mjexit", 753, 0}};
// Draw_Title_Picture names the entries by index, so their order in the table matters.
constexpr i32 TITLE_IMAGE_COUNT = sizeof TITLE_IMAGES / sizeof TITLE_IMAGES[0];
constexpr i32 TITLE_STRIP_HEIGHT = 22;
constexpr i32 NOTICE_ABOVE_BOTTOM = 25;
constexpr const char* TITLE_NOTICE = "TORV - an independent rebuild of the game for Linux";
constexpr i32 TITLE_BAR_X = 252, TITLE_BAR_Y = 440, TITLE_BAR_WIDTH = 296, TITLE_BAR_HEIGHT = 17;

// The images of one title screen, loaded for both pages and freed after;
// an image that is not there is left out of the picture.
class TitleImages {
  public:
    TitleImages() {
        for (i32 i = 0; i < TITLE_IMAGE_COUNT; ++i)
            sets[i] = LoadPictureFile(0, TITLE_IMAGES[i].name);
    }
    ~TitleImages() {
        // HMX_Free works on the sprite object, so it has to come before the delete.
        for (HMXSprite* set : sets) {
            if (set == nullptr) continue;
            HMX_Free(set);
            delete set;
        }
    }
    // A copy would hold the same raw pointers, and both destructors would delete them.
    TitleImages(const TitleImages&) = delete;
    TitleImages& operator=(const TitleImages&) = delete;

    void Draw(i32 i) const {
        if (sets[i] == nullptr) return;
        HMX_Draw_Clipped(sets[i], TITLE_PAGE, TITLE_IMAGES[i].x, TITLE_IMAGES[i].y, 0, 0,
                         Screen_Width - 1, Screen_Height - 1, 0, 255, 255, 255);
    }

  private:
    HMXSprite* sets[TITLE_IMAGE_COUNT] = {};
};

void Draw_Title_Notice() {
    const i32 width = Get_Text_Width(SystemFont, TITLE_NOTICE);
    // Centred by the measured width: on a screen 800 wide, a text of 300 starts at (800 - 300) / 2
    // = 250.
    Draw_Title_Text(SystemFont, TITLE_NOTICE, (Screen_Width - width) / 2,
                    Screen_Height - NOTICE_ABOVE_BOTTOM, Title_Color(255, 255, 255));
}

void Draw_Title_Picture(const TitleImages& images) {
    Driver_Table.Drv_Fill_Rect(TITLE_PAGE, 0, 0, Title_Color(0, 0, 0),
                               static_cast<u16>(Screen_Width), static_cast<u16>(Screen_Height));
    images.Draw(0);
    // The strip goes down before images 1 and 2, which both sit at y 0 and would otherwise be
    // painted over.
    Driver_Table.Drv_Fill_Rect(TITLE_PAGE, 0, 0, Title_Color(198, 195, 198),
                               static_cast<u16>(Screen_Width), TITLE_STRIP_HEIGHT);
    images.Draw(1);
    images.Draw(2);
    Draw_Title_Notice();
    Reset_Title_Viewport();
}

void Draw_Empty_Title_Bar() {
    const ProgressBar& b = Progress_Bar;
    Driver_Table.Drv_Fill_Rect(TITLE_PAGE, static_cast<i16>(b.x), static_cast<i16>(b.y),
                               Title_Color(0, 0, 0), static_cast<u16>(b.width),
                               static_cast<u16>(b.height));
    // The outline takes its last pixels, not a size: 252 + 296 - 1 = 547 across and 440 + 17 - 1 =
    // 456 down.
    Draw_Rect_Outline(TITLE_PAGE, static_cast<i16>(b.x), static_cast<i16>(b.y),
                      static_cast<i16>(b.x + b.width - 1), static_cast<i16>(b.y + b.height - 1),
                      Title_Color(252, 184, 35));
}

}  // namespace

// Everything is drawn twice, once for each page of a flipping display.
i32 Draw_Title_Screen() {
    // Tested before the images are loaded, so a driver without a fill costs nothing.
    if (!Driver_Table.Drv_Fill_Rect) return 0;
    const TitleImages images;
    Draw_Title_Picture(images);
    // On failure the picture is on the scratch page but has not been presented; the images are
    // freed by their destructor.
    if (!Progress_Set(TITLE_BAR_X, TITLE_BAR_Y, TITLE_BAR_WIDTH, TITLE_BAR_HEIGHT)) return 0;
    Draw_Empty_Title_Bar();
    Present_Title_Page();
    Draw_Title_Picture(images);
    Draw_Empty_Title_Bar();
    Present_Title_Page();
    Progress_Bar.enabled = 1;
    return 1;
}
